#pragma once
// The round animator's pause after a wave is cleared: the wave is reported defeated and the
// wave number goes up for the next.
#include "platform/animation/StateMachineBehaviour.h"

class WonRound : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layerIndex) override;
};
