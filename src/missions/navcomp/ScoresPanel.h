#pragma once
// The nav computer's Scores tab in a match: the room code, the team totals in team mode, and
// the pilots in two columns (in team mode Blue on the left, everyone else on the right; else the
// better half, rounded up, on the left). Each entry is one line, the name at the left and kills/deaths at the right,
// in its team's colour. In a team match with an open microphone, two toggles choose whom the
// microphone talks to: everyone or the own team.
#include <string>
#include <vector>

#include "missions/navcomp/NavCompTab.h"

class MultiplayerScoring;
class VoiceControl;
namespace plat {
class Toggle;
}

class ScoresPanel : public NavCompTab {
public:
    KORVANE_COMPONENT(ScoresPanel)

    plat::Ref<plat::Text> teamScores, roomCode;
    // Rich texts, an entry a line: the window draws list views without their markup, and the
    // entries need their colour and their right-aligned counts.
    plat::Ref<plat::Text> playerScoresLeft, playerScoresRight;
    plat::Ref<MultiplayerScoring> scoring;
    plat::Ref<plat::GameObject> voiceChannelsParent;  // holds the two toggles
    plat::Ref<plat::Toggle> talkToAll, talkToTeam;
    plat::Ref<VoiceControl> voiceControl;

    void OnEnable() override;
    void OnUpdate() override;

    // The two lists' entries for the scoring's current numbers.
    static void Columns(const MultiplayerScoring& s, std::vector<std::string>& left, std::vector<std::string>& right);
    static std::string TeamTotals(const MultiplayerScoring& s);

private:
    bool dirty_ = true;  // rebuilt only after the scores changed
};
