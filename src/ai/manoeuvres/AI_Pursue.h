#pragma once
// Manoeuvre state "Pursue": fly at the target's aim point.
#include "platform/animation/StateMachineBehaviour.h"

class AI_Pursue : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
};
