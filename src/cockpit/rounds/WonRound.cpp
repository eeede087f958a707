/*
 * Announces the win before raising currentRound, so after wave 3 the text says 3 and the next wave
 * is 4.
 */
#include "cockpit/rounds/WonRound.h"

#include <string>

#include "cockpit/rounds/RoundSystem.h"
#include "platform/animation/Animator.h"

void WonRound::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    RoundSystem* rs = animator.GetComponent<RoundSystem>();
    if (!rs) return;
    rs->OverrideHudText("Wave " + std::to_string(rs->currentRound) + " defeated!");
    rs->OnResetBetweenRounds();
}
