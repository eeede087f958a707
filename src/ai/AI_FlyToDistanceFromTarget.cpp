/*
 * Sends the ship away from its target by swapping in a temporary marker as the target while the
 * state lasts. Entering remembers the real target and places the marker; leaving restores the one
 * and destroys the other.
 */
#include "ai/AI_FlyToDistanceFromTarget.h"

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/AiMarker.h"
#include "flight/Enemy.h"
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
    if (!target) target = Ref<GameObject>(AiMarker::Create("Retreat Target"));
    const Vector3 from = oldTarget->transform()->position();
    const Vector3 me = animator.transform()->position();
    const Enemy* e = oldTarget->GetComponent<Enemy>();
    const float centreToSurface = e ? e->radius : ai->radius;
    Vector3 away = me - from;
    // A ship exactly at the target's centre has no direction away, so it uses its own forward.
    away = away.sqrMagnitude() > 0 ? away.normalized() : animator.transform()->forward();
    // Measured from the surface: radius 20 and retreatDistance 300 put the marker 320 from the
    // centre.
    target->transform()->set_position(from + away * (centreToSurface + retreatDistance));
    ai->set_Target(target.get());
}

void AI_FlyToDistanceFromTarget::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    // Restores only if the marker is still the target, so a target set meanwhile is kept.
    if (ai && target && ai->Target() == target.get()) ai->set_Target(oldTarget.get());
    if (target) Destroy(target.get());
    target = {};
}
