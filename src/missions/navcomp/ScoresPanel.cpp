/*
 * Shows the multiplayer scores, the room code and the choice of who hears the player. OnEnable
 * finds the scoring and voice objects and sets the toggles from the stored choice. OnUpdate then
 * carries the toggles back to the voice control and rebuilds the score text, but only when a score
 * event or a new OnEnable has marked it dirty.
 */
#include "missions/navcomp/ScoresPanel.h"

#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "multiplayer/VoiceControl.h"
#include "core/Config.h"
#include "platform/ui/Toggle.h"
#include "platform/net/NetClient.h"

using Multiplayer::Team;
using plat::NetClient;

void ScoresPanel::Register(plat::TypeRegistry& types) {
    plat::Register<ScoresPanel>(types, [](plat::TypeBuilder<ScoresPanel>& t) {
        DescribeTabFields(t);
        t.Field("teamScores", &ScoresPanel::teamScores);
        t.Field("roomCode", &ScoresPanel::roomCode);
        t.Field("playerScoresLeft", &ScoresPanel::playerScoresLeft);
        t.Field("playerScoresRight", &ScoresPanel::playerScoresRight);
        t.Field("voiceChannelsParent", &ScoresPanel::voiceChannelsParent);
        t.Field("talkToAll", &ScoresPanel::talkToAll);
        t.Field("talkToTeam", &ScoresPanel::talkToTeam);
    });
}

void ScoresPanel::OnEnable() {
    // Subscribes only when the scoring is first found, so showing the tab again adds no second
    // handler. The handler just sets a flag, and several score changes between refreshes cost one
    // rebuild.
    if (!scoring) {
        scoring = MultiplayerScoring::instance.get();
        if (scoring) scoring->OnScoreUpdated.Add(plat::Ref<plat::Object>(this), [this] { dirty_ = true; });
    }
    const plat::PropertyTable& room = NetClient::roomProperties();
    if (roomCode && RoomProps::Has(room, NetProtocol::kRoomCode))
        roomCode->set_text("Room code\n" + std::to_string(RoomProps::Int(room, NetProtocol::kRoomCode)));
    if (!voiceControl) voiceControl = VoiceControl::instance.get();
    // The channel choice is offered only in team games with voice, and not while push-to-talk is
    // on.
    const bool channels = scoring && scoring->IsTeamBased() && voiceControl && !*Config::voicePushToTalk;
    if (voiceChannelsParent) voiceChannelsParent->SetActive(channels);
    // Everyone at first; once the player has chosen, showing the tab again keeps the choice
    // rather than quietly sending a team's talk to everyone.
    const bool team = voiceControl && voiceControl->audioGroupChosen &&
                      voiceControl->requestedAudioGroup != Team::None;
    if (talkToAll) talkToAll->set_isOn(!team);
    if (talkToTeam) talkToTeam->set_isOn(team);
    dirty_ = true;
}

std::string ScoresPanel::TeamTotals(const MultiplayerScoring& s) {
    std::string out;
    for (Team t : {Team::Blue, Team::Red}) {
        // The zero line height makes the line break take no space, so the name at the left and the
        // score at the right share one row. The height is then restored for the next row.
        out += "<align=left>" + MultiplayerText::RtfColourForTeam(t) + MultiplayerText::TeamName(t) +
               "<line-height=0>\n<align=right>" + std::to_string(s.TeamScore(t)) + "<line-height=1em></color>\n";
    }
    return out;
}

void ScoresPanel::Columns(const MultiplayerScoring& s, std::vector<std::string>& left,
                          std::vector<std::string>& right) {
    left.clear();
    right.clear();
    const auto sorted = s.GetSortedScores();
    // Rounds up, so with five players the first three go left and two go right.
    const size_t half = (sorted.size() + 1) / 2;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto& [id, score] = sorted[i];
        const Team team = s.GetTeam(id);
        std::string entry = MultiplayerText::RtfColourForTeam(team) + MultiplayerText::RichName(id) +
                            "<line-height=0>\n<align=right>" + std::to_string(score.kills) + "/" +
                            std::to_string(score.deaths) + "</color><line-height=1em>";
        // In team games the split is by team and the halves are ignored: Blue goes left, and a
        // player of any other team value goes right. The sorted order is kept within each column.
        const bool onLeft = s.IsTeamBased() ? team == Team::Blue : i < half;
        (onLeft ? left : right).push_back(std::move(entry));
    }
}

void ScoresPanel::OnUpdate() {
    if (!scoring) return;
    // Done before the dirty check, so a changed toggle takes effect at the next refresh even if no
    // score has moved.
    if (voiceControl) {
        voiceControl->requestedAudioGroup = talkToTeam && talkToTeam->isOn() ? scoring->myTeam : Team::None;
        // Set from the first refresh on, after which OnEnable restores the toggles from the
        // requested group.
        voiceControl->audioGroupChosen = true;
    }
    if (!dirty_) return;
    dirty_ = false;
    // Outside team games the totals are blanked rather than left with old text.
    if (teamScores) teamScores->set_text(scoring->IsTeamBased() ? TeamTotals(*scoring) : std::string());
    std::vector<std::string> left, right;
    Columns(*scoring, left, right);
    auto show = [](plat::Text* text, const std::vector<std::string>& entries) {
        if (!text) return;
        std::string all;
        // Each entry leaves the alignment at the right: the next starts at the left again.
        for (const std::string& e : entries) all += "<align=left>" + e + "\n";
        text->set_text(all);
    };
    show(playerScoresLeft.get(), left);
    show(playerScoresRight.get(), right);
}
