/*
 * Decides whether a ship may warp and plays its arrival and departure. For the player's ship a
 * repeating check refreshes the speed, distance, alignment and obstruction flags, while trigger
 * events maintain the list of denial zones; CanWarp only combines these stored results. Departure
 * runs as a coroutine that pushes the ship forward and then destroys it or switches it off for
 * reuse.
 */
#include "flight/drives/WarpDrive.h"

#include <algorithm>
#include <cmath>

#include "flight/pool/Pool.h"
#include "flight/NavCompArm.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void WarpDrive::Register(TypeRegistry& types) {
    plat::Register<WarpDrive>(types, [](TypeBuilder<WarpDrive>& t) {
        t.Field("state", &WarpDrive::state);
        t.Field("warpInEffect", &WarpDrive::warpInEffect);
        t.Field("warpOutEffect", &WarpDrive::warpOutEffect);
        t.Field("warpTrail", &WarpDrive::warpTrail);
        t.Bind("WarpStatusCheck", &WarpDrive::WarpStatusCheck);
        t.Bind("WarpIn", &WarpDrive::WarpIn);
    });
}

void WarpDrive::Awake() {
    thisTransform = transform();
    if (Pool* pool = Pool::Instance) {
        if (warpInEffect) pool->RegisterObject(warpInEffect, -1);
        if (warpOutEffect) pool->RegisterObject(warpOutEffect, -1);
    }
    // Stored as a cosine so that the check can compare it directly with a dot product of unit
    // vectors; a larger dot means a smaller angle.
    maxAlignmentToDestinationCos = std::cos(maxAlignmentToDestination * Mathf::Deg2Rad);
}

void WarpDrive::Start() {
    engine = GetComponent<Engine>();
    navComp = GetComponentInChildren<NavCompArm>(true);
    bigMassLayer = LayerMask::GetMask({"BigMass"});
    allButPlayerLayer = LayerMask::GetMask({"Enemies", "Neutral", "BigMass"});
    const Ref<GameObject>& player = PlayerSingleton::player;
    // Only the player's ship with a navigation arm polls; on other ships the flags are not
    // refreshed by this timer.
    if (navComp && player.get() == gameObject()) InvokeRepeating("WarpStatusCheck", 0, checkPeriod);
}

bool WarpDrive::CanWarp() const {
    return state == EngineState::Ready && destinationCheck && speedCheck == SpeedCheck::FastEnough &&
           distanceCheck && alignmentCheck && obstructionCheck && denialCheck <= 0;
}

void WarpDrive::SetDestination(Vector3 dest) {
    // Kept as a unit direction, not a point, because the alignment test needs length 1.
    destination = dest.normalized();
    destinationCheck = true;
}

void WarpDrive::WarpStatusCheck() {
    const NavCompArm* arm = navComp.get();
    // While the arm is closed the flags keep the results of the last check.
    if (arm && arm->State() == NavCompArm::Position::Closed) return;
    // A zone that was destroyed or switched off may send no exit, so the list is pruned on each
    // check as well.
    RecountDenial();

    const Engine* e = engine.get();
    if (e && e->speed > minSpeed)
        speedCheck = SpeedCheck::FastEnough;
    else if (e && e->State() == EngineState::Cruise)
        speedCheck = SpeedCheck::CruiseTooSlow;
    else
        speedCheck = SpeedCheck::NormalTooSlow;

    const Vector3 pos = thisTransform->position();
    // Only the count matters: a single BigMass collider within minDistanceToMass fails the check.
    distanceCheck = Physics::OverlapSphereNonAlloc(pos, minDistanceToMass, overlapResults, bigMassLayer,
                                                   QueryTriggerInteraction::Ignore) == 0;

    if (destinationCheck) {
        const Vector3 fwd = thisTransform->forward();
        alignmentCheck = Vector3::Dot(fwd, destination) >= maxAlignmentToDestinationCos;
        // The ray follows the ship's nose, not the destination; the alignment check is what ties
        // the two together.
        obstructionCheck = !Physics::Raycast(pos, fwd, Physics::kFar, allButPlayerLayer,
                                             QueryTriggerInteraction::Ignore);
    } else {
        alignmentCheck = false;
        obstructionCheck = false;
    }
}

void WarpDrive::WarpIn() {
    if (warpInEffect && Pool::Instance)
        Pool::Instance->Spawn(warpInEffect, thisTransform->position(), thisTransform->rotation());
}

void WarpDrive::WarpOut(WarpOutAction action) {
    if (warpOutEffect && Pool::Instance)
        Pool::Instance->Spawn(warpOutEffect, thisTransform->position(), thisTransform->rotation());
    StartCoroutine(WarpOutSequence(action));
}

Routine WarpDrive::WarpOutSequence(WarpOutAction action) {
    if (GameObject* trail = warpTrail.get()) trail->SetActive(true);
    Rigidbody* rb = GetComponent<Rigidbody>();
    // What a disabled ship gets back, so that a script can reuse it at rest.
    const bool wasKinematic = rb && rb->isKinematic();
    Engine* e = engine.get();
    const EngineState engineWas = e ? e->State() : EngineState::Active;
    if (rb) {
        // A kinematic body ignores forces, so it must be dynamic before the push.
        rb->set_isKinematic(false);
        if (e) e->set_State(EngineState::Stalled);
        const double start = Time::fixedTime;
        while (Time::fixedTime - start < accelTime) {
            // Force scaled by mass gives every ship the same acceleration: a mass of 10 and an
            // accel of 50 make a force of 500.
            rb->AddRelativeForce(Vector3{0, 0, rb->mass() * accel});
            co_await Wait::FixedStep();
        }
        co_await Wait::Seconds(1);
    }
    if (action == WarpOutAction::Destroy) {
        Destroy(gameObject());
        co_return;
    }
    if (rb) {
        // Motion is cleared while the body is still dynamic, before its kinematic flag goes back
        // to what it was.
        rb->set_velocity(Vector3::zero());
        rb->set_angularVelocity(Vector3::zero());
        thisTransform->set_rotation(Quaternion::identity());
        rb->set_isKinematic(wasKinematic);
    }
    // The old state returns only if the engine is still Stalled, so a change made during the waits
    // is not overwritten.
    if (e && e->State() == EngineState::Stalled) e->set_State(engineWas);
    if (GameObject* trail = warpTrail.get()) trail->SetActive(false);
    gameObject()->SetActive(false);
}

void WarpDrive::OnDisable() {
    // A ship switched off gets no exits; back on, it is told again of the zones it is in. Only
    // the drive switched off keeps its zones: its ship is still in them.
    if (gameObject()->activeInHierarchy()) return;
    denialZones.clear();
    denialCheck = 0;
}

void WarpDrive::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("WarpDenialZone")) return;
    Ref<Collider> zone(&other);
    // Each collider is listed once, so a repeated entry cannot inflate the count.
    if (std::find(denialZones.begin(), denialZones.end(), zone) == denialZones.end()) denialZones.push_back(zone);
    RecountDenial();
}

void WarpDrive::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("WarpDenialZone")) return;
    std::erase(denialZones, Ref<Collider>(&other));
    RecountDenial();
}

void WarpDrive::RecountDenial() {
    std::erase_if(denialZones, [](const Ref<Collider>& z) {
        const Collider* c = z.get();
        return !c || !c->enabled() || !c->gameObject()->activeInHierarchy();
    });
    // Overlapping zones add up: with two listed, leaving one still gives 1, and CanWarp stays
    // false until the count is 0.
    denialCheck = static_cast<int>(denialZones.size());
}
