#include "flight/scenery/FlyBy.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void FlyBy::Register(TypeRegistry& types) {
    plat::Register<FlyBy>(types, [](TypeBuilder<FlyBy>& t) {
        t.Field("resourceName", &FlyBy::resourceName);
        t.Field("minTimeBetweenFlybys", &FlyBy::minTimeBetweenFlybys);
        t.Field("maxTimeBetweenFlybys", &FlyBy::maxTimeBetweenFlybys);
        t.Field("speed", &FlyBy::speed);
        t.Field("distance", &FlyBy::distance);
        t.Field("immediate", &FlyBy::immediate);
        t.Field("disableBetweenFlyBys", &FlyBy::disableBetweenFlyBys);
        t.Field("warpOut", &FlyBy::warpOut);
        t.Field("warpOutAction", &FlyBy::warpOutAction);
    });
}

void FlyBy::Awake() { initialPosition = transform()->position(); }

void FlyBy::OnEnable() { StartCoroutine(Run()); }

void FlyBy::OnDisable() {
    StopAllCoroutines();
    passing = false;
    if (disableBetweenFlyBys) SetChildrenActive(false);
}

float FlyBy::Pause() const {
    return Random::Range(minTimeBetweenFlybys, std::max(minTimeBetweenFlybys, maxTimeBetweenFlybys));
}

void FlyBy::SetChildrenActive(bool active) {
    for (Transform* child : transform()->children()) child->gameObject()->SetActive(active);
}

void FlyBy::PlaceShip() {
    // The prototype is compiled once per world; later copies come from it without reading the
    // file again. A template that does not load is logged once and the pivot flies empty.
    if (!loaded) {
        loaded = true;
        if (!Templates::Prototype(resourceName)) return;
    }
    if (ship.get() || !Templates::Prototype(resourceName)) return;
    GameObject* copy = Instantiate(resourceName, transform());
    if (!copy) return;
    copy->transform()->set_localPosition(Vector3::zero());
    copy->transform()->set_localRotation(Quaternion::identity());
    // The pivot carries the ship: a free body would stay behind where it was made.
    if (auto* rb = copy->GetComponent<Rigidbody>()) rb->set_isKinematic(true);
    ship = copy;
}

void FlyBy::EndPass() {
    passing = false;
    bool warped = false;
    if (warpOut) {
        // Every ship of a formation warps, not only the first one found.
        for (Transform* child : transform()->children()) {
            if (auto* drive = child->gameObject()->GetComponentInChildren<WarpDrive>()) {
                if (child->gameObject()->activeInHierarchy()) drive->WarpOut(warpOutAction);
                warped = true;
            } else if (disableBetweenFlyBys) {
                child->gameObject()->SetActive(false);
            }
        }
    }
    if (!warped && disableBetweenFlyBys) SetChildrenActive(false);
}

Routine FlyBy::Run() {
    if (!immediate) {
        if (disableBetweenFlyBys) SetChildrenActive(false);
        co_await Wait::Seconds(Pause());
    }
    Transform* pivot = transform();
    for (;;) {
        if (!isActiveAndEnabled()) co_return;
        if (!resourceName.empty()) PlaceShip();
        pivot->set_position(initialPosition);
        if (warpOut) {
            for (Transform* child : pivot->children()) {
                child->set_localPosition(Vector3::zero());
                child->set_localRotation(Quaternion::identity());
            }
        }
        // A ship that warped out with Disable switched itself off: it comes back for the next
        // pass whether or not the fly-by hides its ships between passes.
        if (disableBetweenFlyBys || warpOut) SetChildrenActive(true);
        passing = true;
        ++passes;
        const float distanceSq = distance * distance;
        while ((pivot->position() - initialPosition).sqrMagnitude() < distanceSq) {
            co_await Wait::NextFrame();
            pivot->Translate(Vector3::forward() * (speed * Time::deltaTime), Transform::Space::Self);
        }
        EndPass();
        co_await Wait::Seconds(Pause());
    }
}
