#include "ai/AI_Choose.h"

#include "ai/AI_Steering.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Random.h"

// Each ship its own sequence, drawn from the world's generator so a seeded run repeats.
AI_Choose::AI_Choose() : rng(uint64_t(plat::Random::Range(1, 0x7fffffff))) {}

void AI_Choose::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    if (auto* steering = animator.gameObject()->GetComponent<AI_Steering>()) {
        steering->NewRandomLocation();
        steering->flyToTargetLocation = false;
    }
    animator.Play(states[size_t(rng.Range(0, int(states.size())))]);
}
