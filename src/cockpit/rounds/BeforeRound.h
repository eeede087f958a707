#pragma once
// The round animator's wait before a wave: the wave is announced (not in Practice) and, as the
// state is left, spawned.
#include "platform/animation/StateMachineBehaviour.h"

class BeforeRound : public plat::StateMachineBehaviour {
public:
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layerIndex) override;
};
