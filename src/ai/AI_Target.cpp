/*
 * Holds the target with its cached transform, Enemy and radius, and recomputes the aim point each
 * frame from how far the target moved since the last one. Refresh rebuilds the cached data
 * whenever the target changes, and Update does nothing until that has happened. The shot speed
 * used for the lead follows the weapon system.
 */
#include "ai/AI_Target.h"

#include <algorithm>
#include <cmath>

#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

using namespace plat;

void AI_Target::set_Target(GameObject* t) {
    if (t == target.get()) return;
    target = Ref<GameObject>(t);
    Refresh();
}

// Without a target the cached data is cleared, but predictedPosition keeps its last value.
void AI_Target::Refresh() {
    if (!target) {
        radius = 0;
        targetTransform = {};
        entity = {};
        return;
    }
    targetTransform = Ref<Transform>(target->transform());
    predictedPosition = target->transform()->position();
    // Starting from the present position makes the first measured velocity 0 rather than a leap
    // from the old target's place.
    targetLastPosition = predictedPosition;
    entity = Ref<Enemy>(target->GetComponent<Enemy>());
    if (entity && entity->radius != 0) {
        radius = entity->radius;
        return;
    }
    radius = 0;
    // Half the diagonal of the bounds: a 2 by 3 by 6 box has diagonal 7, so radius 3.5. The larger
    // of collider and renderer wins.
    if (auto* c = target->GetComponent<Collider>()) radius = c->bounds().size().magnitude() / 2;
    if (auto* r = target->GetComponent<Renderer>())
        radius = std::max(radius, r->bounds().size().magnitude() / 2);
}

void AI_Target::Awake() {
    FollowFittedPrimary();
}

// The lead needs the speed of the primary the ship's weapon system fits, whenever it fits one.
void AI_Target::FollowFittedPrimary() {
    // Awake and Start both call this; the check prevents a second subscription, and the second
    // call catches a weapon system absent at Awake.
    if (fittedSub.active()) return;
    auto* ws = GetComponent<WeaponSystem>();
    if (!ws) return;
    fittedSub = ws->primaryFitted.Add([this](float speed) { projectileSpeed = speed; });
    if (const Weapon* w = ws->instantiatedPrimaryWeapon.get()) projectileSpeed = w->projectileSpeed;
}

void AI_Target::Start() {
    FollowFittedPrimary();
    thisTransform = transform();
    if (target) {
        // A target filled in through the registered field has not gone through set_Target, so its
        // data is built here.
        Refresh();
        return;
    }
    auto* own = GetComponent<Enemy>();
    if (own && own->team == Team::Enemy && PlayerSingleton::player)
        set_Target(PlayerSingleton::player.get().get());
}

void AI_Target::Update() {
    if (!target || !targetTransform) return;
    const Vector3 p = targetTransform->position();
    if (prediction != 0) {
        const Vector3 q =
            Predict(thisTransform->position(), p, targetLastPosition, Time::deltaTime, projectileSpeed);
        targetLastPosition = p;
        predictedPosition = prediction == 1 ? q : p + (q - p) * prediction;
    } else {
        predictedPosition = p;
    }
}

// Solves |dist + tVel * t| = pSpeed * t for the flight time t. With a target 100 ahead receding at
// 10 and a shot at 60, a = -3500, b = 2000 and c = 10000, so t = 20000 / (12000 - 2000) = 2 and
// the aim point is 120 ahead.
Vector3 AI_Target::Predict(const Vector3& sPos, const Vector3& tPos, const Vector3& tLastPos, float dt,
                           float pSpeed) {
    if (!(dt > 0)) return tPos;
    const Vector3 tVel = (tPos - tLastPos) / dt;
    const Vector3 dist = tPos - sPos;
    const float a = Vector3::Dot(tVel, tVel) - pSpeed * pSpeed;
    const float b = 2 * Vector3::Dot(tVel, dist);
    const float c = Vector3::Dot(dist, dist);
    const float disc = b * b - 4 * a * c;
    if (!(disc > 0)) return tPos;
    const float denom = std::sqrt(disc) - b;
    if (denom == 0) return tPos;
    // This form of the quadratic root never divides by a, so equal shot and target speeds work,
    // and of two positive roots it gives the earlier.
    const float t = 2 * c / denom;
    return t > 0 ? tPos + tVel * t : tPos;
}

float AI_Target::DistanceToTargetSurface(const Vector3& from) {
    if (!entity) return radius;
    if (entity->needBetterSurfaceDistanceCheck) {
        const Vector3 to = entity->transform()->position() - from;
        const float d = to.magnitude();
        if (d > 0) {
            // Only the layer of the target's own object is searched. With the centre 50 away and a
            // hit at 42, the result is 8.
            const int mask = 1 << entity->gameObject()->layer();
            const int n =
                Physics::RaycastNonAlloc(from, to / d, rayHits, d, mask, QueryTriggerInteraction::Ignore);
            Transform* root = entity->transform()->root();
            for (int i = 0; i < n; ++i) {
                const RaycastHit& h = rayHits[size_t(i)];
                if (h.transform && h.transform->root() == root) return d - h.distance;
            }
        }
    }
    return radius;
}

void AI_Target::Register(TypeRegistry& types) {
    plat::Register<AI_Target>(types, [](TypeBuilder<AI_Target>& t) {
        t.Field("target", &AI_Target::target);
        t.Field("prediction", &AI_Target::prediction);
    });
}
