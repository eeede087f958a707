#pragma once
// The cockpit's comm console in a match, in place of the radio lines: this player's team and its
// total in team mode, the callsign with kills and deaths, and the match time left. Outside a match
// it removes itself and leaves the radio console be.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/Routine.h"

namespace plat {
class Text;
}
class MultiplayerScoring;
class MultiplayerSceneManager;

class MultiplayerCommConsole : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerCommConsole)

    plat::Ref<plat::Text> leftText;
    plat::Ref<MultiplayerScoring> scoring;
    plat::Ref<MultiplayerSceneManager> multiplayerSceneManager;

    void Start() override;
    void RedrawLeftPanel();
    // What the left text shows for these numbers.
    static std::string LeftPanel(const MultiplayerScoring& s, double timeRemaining);

private:
    plat::Routine Redraw();
};
