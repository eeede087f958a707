/*
 * Picks a side at random on entry and makes a single engine request, which is not repeated while
 * the state runs.
 */
#include "ai/manoeuvres/AI_BarrelRoll.h"

#include "ai/AI_Steering.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Random.h"

// The seed is drawn from the shared Random, so each instance rolls its own sequence.
AI_BarrelRoll::AI_BarrelRoll() : rng(uint64_t(plat::Random::Range(1, 0x7fffffff))) {}

void AI_BarrelRoll::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    plat::GameObject* ship = animator.gameObject();
    const bool left = rng.Range(0, 2) == 0;
    const float roll = left ? -1.0f : 1.0f;
    if (auto* engine = ship->GetComponent<Engine>()) engine->SetRequested(0, 0, roll, -roll, 0, 1);
    // This state does not switch steering back on; AI_Evade does so on its own entry.
    if (auto* steering = ship->GetComponent<AI_Steering>()) steering->flyToTargetLocation = false;
}
