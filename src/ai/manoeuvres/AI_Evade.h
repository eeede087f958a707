#pragma once
// Manoeuvre state "Evade": flee straight away from the threat until hit or for 5 to 20 s, then
// break into a barrel roll or a jink. The threat is the ship's own target; an enemy without
// one flees from the player's ship.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Essentials.h"
#include "platform/math/Rng.h"

class AI_Target;
class Health;

class AI_Evade : public plat::StateMachineBehaviour {
public:
    static constexpr float evadeDistance = 1000;
    float maxEvadeTime = 10;

    AI_Evade();
    // Makes the marker ahead of the first use (the steering calls it when the ship starts).
    void Prepare();
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;

private:
    plat::Ref<plat::Transform> threat;
    plat::Ref<AI_Target> ai;
    plat::Ref<plat::GameObject> target;  // the marker
    plat::Ref<plat::GameObject> oldTarget;
    plat::Ref<Health> health;
    int currentHealth = 0;
    double startTime = 0;
    plat::Rng rng;
};
