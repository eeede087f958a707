#pragma once
// The round animator's end: the wave the player fell in and the final score, until the player
// returns to the menu.
#include "platform/animation/StateMachineBehaviour.h"

class LostRound : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layerIndex) override;
};
