#pragma once
// Manoeuvre state "Choose": picks the next manoeuvre, "Pursue" three times in four.
#include <array>
#include <string_view>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/math/Rng.h"

class AI_Choose : public plat::StateMachineBehaviour {
public:
    std::array<std::string_view, 4> states{"Pursue", "Pursue", "Pursue", "Evade"};
    plat::Rng rng;

    AI_Choose();
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
};
