/*
 * Makes a ship flee by swapping its AI target for a marker on the side away from the threat. Entry
 * saves the old target and chooses the threat, each update moves the marker, and a hit or the time
 * limit starts another manoeuvre. Exit undoes the swap and parks the marker.
 */
#include "ai/manoeuvres/AI_Evade.h"

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/AiMarker.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "platform/animation/Animator.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Random.h"

using namespace plat;

AI_Evade::AI_Evade() : rng(uint64_t(Random::Range(1, 0x7fffffff))) {}

void AI_Evade::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    GameObject* ship = animator.gameObject();
    if (auto* steering = ship->GetComponent<AI_Steering>()) steering->flyToTargetLocation = true;
    ai = Ref<AI_Target>(ship->GetComponent<AI_Target>());
    health = Ref<Health>(ship->GetComponent<Health>());
    threat = {};
    oldTarget = {};
    if (ai) {
        // Both must be read before set_Target below installs the marker, or the ship would flee
        // from its own marker.
        oldTarget = Ref<GameObject>(ai->Target());
        if (ai->TargetTransform()) threat = Ref<Transform>(ai->TargetTransform());
    }
    // Fleeing from the player is right for an enemy only; an ally flees from its own target.
    const Enemy* self = ship->GetComponent<Enemy>();
    if (!threat && self && self->team == Team::Enemy && PlayerSingleton::playerTransform)
        threat = PlayerSingleton::playerTransform.get();
    AiMarker::Activate(target, "Evade Target");
    if (ai) ai->set_Target(target.get());
    currentHealth = health ? health->health : 0;
    startTime = Time::time;
    maxEvadeTime = rng.Range(5.0f, 20.0f);
}

void AI_Evade::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    if (!threat || !target) return;
    const Vector3 from = threat->position();
    const Vector3 me = animator.transform()->position();
    // The factor stretches the line from threat to ship: were it 3, a threat at 0 and a ship at
    // 100 would put the marker at 300.
    target->transform()->set_position(from + (me - from) * evadeDistance);
    // The comparison is with the health on entry, not with that of the last frame.
    const bool hit = health && health->health < currentHealth;
    if (hit || Time::time - startTime > double(maxEvadeTime))
        animator.Play(rng.Range(0, 2) == 0 ? "Barrel Roll" : "Jink");
}

void AI_Evade::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    // If something else has picked a new target meanwhile, that choice is kept.
    if (ai && target && ai->Target() == target.get()) ai->set_Target(oldTarget.get());
    AiMarker::Park(target);
}

void AI_Evade::Prepare() {
    AiMarker::Prepare(target, "Evade Target");
}
