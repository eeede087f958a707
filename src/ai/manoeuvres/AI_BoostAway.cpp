/*
 * Turns off steering to the target on entry, then repeats the same engine request on every update
 * for as long as the state lasts.
 */
#include "ai/manoeuvres/AI_BoostAway.h"

#include "ai/AI_Steering.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"

void AI_BoostAway::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    if (auto* steering = animator.gameObject()->GetComponent<AI_Steering>())
        steering->flyToTargetLocation = false;
    engine = animator.gameObject()->GetComponent<Engine>();
}

void AI_BoostAway::OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    // Covers an engine that was missing on entry or has gone since.
    if (!engine) engine = animator.gameObject()->GetComponent<Engine>();
    if (engine) engine->SetRequested(0, 0, 0, 0, 0, 1);
}
