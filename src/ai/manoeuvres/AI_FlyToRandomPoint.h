#pragma once
// Manoeuvre state that wanders to the steering's random point, slowing as it arrives.
#include "platform/animation/StateMachineBehaviour.h"

class AI_FlyToRandomPoint : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
};
