#pragma once
// Manoeuvre state "Jink": a hard turn in a random direction at full speed.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/math/Vector2.h"

class AI_Jink : public plat::StateMachineBehaviour {
public:
    plat::Vector2 jinkDirection;

    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
};
