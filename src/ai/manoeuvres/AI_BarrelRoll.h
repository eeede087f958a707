#pragma once
// Manoeuvre state "Barrel Roll": a full-speed roll one way with a sideways slide the other.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/math/Rng.h"

class AI_BarrelRoll : public plat::StateMachineBehaviour {
public:
    plat::Rng rng;

    AI_BarrelRoll();
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
};
