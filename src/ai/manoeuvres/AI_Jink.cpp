/*
 * A turn is drawn once on entry and the same request goes to the engine on each update, so the
 * ship holds one curve for as long as the state lasts.
 */
#include "ai/manoeuvres/AI_Jink.h"

#include "ai/AI_Randomiser.h"
#include "ai/AI_Steering.h"
#include "core/CachedRandom.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Random.h"

void AI_Jink::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    plat::GameObject* ship = animator.gameObject();
    float multiplier = 1;
    // The multiplier counts only when the randomiser's jink flag is set; otherwise it stays 1.
    if (const auto* r = ship->GetComponent<AI_Randomiser>(); r && r->jink) multiplier = r->jinkMultiplier;
    const plat::Vector2 p =
        CachedRandom::instance ? CachedRandom::instance->circles.GetNext() : plat::Random::insideUnitCircle();
    // Most jinks exceed 1 on some axis, which the engine clamps: a full-rate turn.
    jinkDirection = p * (5.0f * multiplier);
    if (auto* steering = ship->GetComponent<AI_Steering>()) steering->flyToTargetLocation = false;
}

void AI_Jink::OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    if (auto* engine = animator.gameObject()->GetComponent<Engine>())
        engine->SetRequested(jinkDirection.x, jinkDirection.y, 0, 0, 0, 1);
}
