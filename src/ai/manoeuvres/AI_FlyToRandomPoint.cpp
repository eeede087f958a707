/*
 * Each update turns the way to the steering's random point into the ship's own axes and sends it
 * to the engine as a turn and a speed.
 */
#include "ai/manoeuvres/AI_FlyToRandomPoint.h"

#include "ai/AI_Steering.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"

void AI_FlyToRandomPoint::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    // This state steers by itself; flying at the target as well would fight it.
    if (auto* steering = animator.gameObject()->GetComponent<AI_Steering>())
        steering->flyToTargetLocation = false;
}

void AI_FlyToRandomPoint::OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    plat::GameObject* ship = animator.gameObject();
    auto* steering = ship->GetComponent<AI_Steering>();
    auto* engine = ship->GetComponent<Engine>();
    if (!steering || !engine) return;
    plat::Transform* t = ship->transform();
    plat::Vector3 v = t->InverseTransformDirection(steering->randomLocation - t->position());
    const float d = v.magnitude();
    v = d > 0 ? v / d : plat::Vector3::zero();
    // A point straight behind has no sideways part either, and without this push the ship would
    // never turn round to it.
    if (v.x == 0 && v.y == 0) v.x = 1;
    // Full speed from 100 out; just inside it drops to about 0.6, then falls to 0.1 at the point.
    const float speed = d < 100 ? d / 200 + 0.1f : 1.0f;
    engine->SetRequested(v.x, -v.y, 0, 0, 0, speed);
}
