/*
 * On entry the state swaps the ship's target for its own marker, set on the far side of the ship
 * from that target, and turns on flying at the target. The steering then does the work, as there
 * is no update here. On exit the old target comes back and the marker is parked.
 */
#include "ai/manoeuvres/AI_FlyToDistanceFromTarget.h"

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/AiMarker.h"
#include "cockpit/displays/TargetRangeFinder.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"

using namespace plat;

void AI_FlyToDistanceFromTarget::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    GameObject* ship = animator.gameObject();
    if (auto* steering = ship->GetComponent<AI_Steering>()) steering->flyToTargetLocation = true;
    ai = Ref<AI_Target>(ship->GetComponent<AI_Target>());
    oldTarget = ai ? Ref<GameObject>(ai->Target()) : Ref<GameObject>();
    // Nothing to retreat from: the state waits for its transitions.
    if (!oldTarget) return;
    AiMarker::Activate(target, "Retreat Target");
    const TargetRangeFinder range(animator.transform()->position(), *oldTarget->transform());
    // At distance zero there is no direction to reverse, so the ship's nose picks one.
    const Vector3 away =
        range.distanceToTargetCentre > 0 ? range.toTargetNormalised * -1.0f : animator.transform()->forward();
    target->transform()->set_position(oldTarget->transform()->position() +
                                      away * (range.centreToSurface + retreatDistance));
    ai->set_Target(target.get());
}

void AI_FlyToDistanceFromTarget::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    // Only while the marker is still the target; one set by other code meanwhile is kept.
    if (ai && target && ai->Target() == target.get()) ai->set_Target(oldTarget.get());
    AiMarker::Park(target);
}

void AI_FlyToDistanceFromTarget::Prepare() {
    AiMarker::Prepare(target, "Retreat Target");
}
