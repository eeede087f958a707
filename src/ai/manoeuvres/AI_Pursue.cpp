#include "ai/manoeuvres/AI_Pursue.h"

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"

void AI_Pursue::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    plat::GameObject* ship = animator.gameObject();
    auto* target = ship->GetComponent<AI_Target>();
    // Only an enemy falls back on the player's ship; an ally waits for its picker.
    const Enemy* self = ship->GetComponent<Enemy>();
    if (target && !target->Target() && self && self->team == Team::Enemy && PlayerSingleton::player)
        target->set_Target(PlayerSingleton::player.get().get());
    if (auto* steering = ship->GetComponent<AI_Steering>()) steering->flyToTargetLocation = true;
}
