#pragma once
// Manoeuvre state "Boost Away": full speed straight ahead, out of a turning fight.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Essentials.h"

class Engine;

class AI_BoostAway : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;

private:
    // Found on entry, not searched for every frame.
    plat::Ref<Engine> engine;
};
