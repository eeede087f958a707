/*
 * Shows the coming wave's number while the animator waits, then clears the text and starts the
 * wave on leaving the state.
 */
#include "cockpit/rounds/BeforeRound.h"

#include <string>

#include "cockpit/rounds/RoundSystem.h"
#include "core/GameSettings.h"
#include "platform/animation/Animator.h"

void BeforeRound::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    RoundSystem* rs = animator.GetComponent<RoundSystem>();
    if (!rs) return;
    // Practice drops any earlier override instead, so the previous wave's message does not linger
    // through the wait.
    if (*GameSettings::gameType == GameSettings::GameType::Practice)
        rs->CancelHudTextOverride();
    else
        rs->OverrideHudText("Wave " + std::to_string(rs->currentRound) + " incoming!");
}

void BeforeRound::OnStateExit(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    RoundSystem* rs = animator.GetComponent<RoundSystem>();
    if (!rs) return;
    rs->CancelHudTextOverride();
    rs->StartNewRound();
}
