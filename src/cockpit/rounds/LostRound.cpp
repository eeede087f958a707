/*
 * Puts the final wave and score on the HUD; neither is changed here, so both still hold the values
 * of the finished run.
 */
#include "cockpit/rounds/LostRound.h"

#include <string>

#include "cockpit/rounds/RoundSystem.h"
#include "platform/animation/Animator.h"

void LostRound::OnStateEnter(plat::Animator& animator, const plat::AnimatorStateInfo&, int) {
    RoundSystem* rs = animator.GetComponent<RoundSystem>();
    if (!rs) return;
    rs->OverrideHudText("Lost fighting off wave " + std::to_string(rs->currentRound) + "\nFinal score " +
                        std::to_string(rs->score));
}
