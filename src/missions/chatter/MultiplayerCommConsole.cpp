/*
 * Uses the cockpit console as a score panel in multiplayer. Start disables the radio console on
 * the same object, then the panel is redrawn on every score update and twice a second besides. The
 * text is built by a separate function from the scoring and the time left, which keeps it
 * independent of the widgets.
 */
#include "missions/chatter/MultiplayerCommConsole.h"

#include "missions/chatter/ChatterConsole.h"
#include "multiplayer/MatchClock.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/ui/Text.h"

void MultiplayerCommConsole::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerCommConsole>(types, [](plat::TypeBuilder<MultiplayerCommConsole>& t) {
        t.Field("leftText", &MultiplayerCommConsole::leftText);
    });
}

void MultiplayerCommConsole::Start() {
    // Outside multiplayer this component removes itself and leaves the radio console enabled.
    if (!*MultiplayerSceneManager::inMultiplayer) {
        plat::Destroy(this);
        return;
    }
    if (ChatterConsole* chatter = GetComponent<ChatterConsole>()) chatter->set_enabled(false);
    scoring = MultiplayerScoring::instance.get();
    multiplayerSceneManager = MultiplayerSceneManager::instance.get();
    // Without scoring there is nothing to show, so neither the subscription nor the redraw loop
    // starts.
    if (!scoring) return;
    scoring->OnScoreUpdated.Add(plat::Ref<plat::Object>(this), [this] { RedrawLeftPanel(); });
    StartCoroutine(Redraw());
}

plat::Routine MultiplayerCommConsole::Redraw() {
    for (;;) {
        RedrawLeftPanel();
        // Score events alone would leave the countdown standing still between kills.
        co_await plat::Wait::Seconds(0.5);
    }
}

std::string MultiplayerCommConsole::LeftPanel(const MultiplayerScoring& s, double timeRemaining) {
    std::string out;
    // The team line appears only in team modes; the colour tag is the second argument but is
    // written first, ahead of the name.
    if (s.IsTeamBased())
        out = plat::Format("{1}{0}</color> {2}\n", MultiplayerText::TeamName(s.myTeam),
                           MultiplayerText::RtfColourForTeam(s.myTeam), s.TeamScore(s.myTeam));
    const MultiplayerScoring::Score mine = s.MyScore();
    out += plat::Format("{2}\nKills {0}\nDeaths {1}\n", mine.kills, mine.deaths,
                        MultiplayerText::RichName(plat::NetClient::localActorNumber()));
    // Past the end the clock shows 0:00 until the next map loads.
    out += MatchClock::Countdown(timeRemaining);
    return out;
}

void MultiplayerCommConsole::RedrawLeftPanel() {
    if (!scoring || !leftText) return;
    // With no scene manager the countdown is given zero.
    const double left = multiplayerSceneManager ? multiplayerSceneManager->TimeRemaining() : 0;
    leftText->set_text(LeftPanel(*scoring, left));
}
