#pragma once
// Manoeuvre state "Retreat": fly to a point far beyond the current target's surface on this
// ship's side, then (on exit) take the old target back unless something retargeted the ship.
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Essentials.h"

class AI_Target;

class AI_FlyToDistanceFromTarget : public plat::StateMachineBehaviour {
public:
    float retreatDistance = 3000;

    // Makes the marker ahead of the first use (the steering calls it when the ship starts).
    void Prepare();
    void OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(plat::Animator& animator, const plat::AnimatorStateInfo& state, int layer) override;

private:
    plat::Ref<AI_Target> ai;
    plat::Ref<plat::GameObject> target;  // the marker
    plat::Ref<plat::GameObject> oldTarget;
};
