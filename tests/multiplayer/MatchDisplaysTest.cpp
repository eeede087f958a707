// What the match's displays make of the scores and events: the event lines' texts (names from
// peers escaped, so a callsign cannot restyle a display), team colour tags, the order of the
// table, the Scores tab's two columns, and the five event lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "missions/chatter/ChatterConsole.h"
#include "missions/chatter/MultiplayerCommConsole.h"
#include "missions/navcomp/ScoresPanel.h"
#include "multiplayer/MultiplayerEventGui.h"
#include "multiplayer/MultiplayerLoadout.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/VoiceControl.h"
#include "platform/net/NetClient.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/StartupFixture.h"

using Multiplayer::Event;
using Multiplayer::Team;
using Score = MultiplayerScoring::Score;

namespace {

// These tests set scores, names, teams and events by hand and check the text and controls the
// displays make of them. The fixture's MultiplayerScoring is the shared source: a test fills its
// maps, then either calls a text helper directly or builds the display component, wires its fields
// as a scene would, and refreshes it by a frame, a direct OnUpdate or a raised event. The game
// mode, the push-to-talk setting and the in-match flag decide what shows, so they are set before
// the component that reads them is built or refreshed. The loadout test at the end works from the
// player's stored weapon preferences and needs no scoring.
class MatchDisplaysTest : public test::StartupTest {
protected:
    MatchDisplaysTest() {
        scoring = plat::GameObject::Create("Scoring")->AddComponent<MultiplayerScoring>();
        Frames(1);  // started: the team chosen, the first notification out
        // Set after the first frame, so that nothing done at the start can change these names.
        // Bots have negative ids, and pilot 4 carries markup in the name to test the escaping.
        scoring->playerNames = {{3, "Wren"}, {4, "<color=red>Ace</color>"}, {-7, "Falk"}};
    }
    MultiplayerScoring* scoring = nullptr;
};

TEST_F(MatchDisplaysTest, EventLinesNameThePilotsAndShowNamesAsWritten) {
    struct Row {
        Event et;
        int a, b;
        const char* line;
    };
    // The meaning of `b` depends on the event: the other pilot for Destroyed and FriendlyFire, a
    // team number for JoinedTeam, and unused where it is 0. Pilot 9 is not in playerNames, so the
    // line falls back to "Pilot 9".
    const Row rows[] = {
        {Event::Destroyed, 3, -7, "Wren Destroyed Falk"},
        {Event::WasDestroyed, -7, 0, "Falk Was Destroyed"},
        {Event::DestroyedTheirShip, 3, 0, "Wren Destroyed Their Ship"},
        {Event::JoinedTheMatch, 3, 0, "Wren Joined The Match"},
        {Event::LeftTheMatch, 9, 0, "Pilot 9 Left The Match"},
        {Event::JoinedTeam, 3, int(Team::Red), "Wren Joined Red"},
        {Event::FriendlyFire, 3, 4, "Wren Hit Teammate <color=red>Ace</color>"},
    };
    for (const Row& r : rows) {
        // Strip takes off the tags the line itself adds, but an escaped nickname comes through as
        // literal text. Had the name gone in raw, its colour tag would be stripped too and the
        // last row would fail.
        const std::string line = MultiplayerText::EventToString(r.et, r.a, r.b);
        // What shows is the plain text: the nickname's markup is part of the name.
        EXPECT_EQ(plat::RichText::Strip(line), r.line) << int(r.et);
    }
}

TEST_F(MatchDisplaysTest, TeamColourTagsAndTheTableOrder) {
    EXPECT_EQ(MultiplayerText::RtfColourForTeam(Team::Blue), "<color=#6666ffff>");
    EXPECT_EQ(MultiplayerText::RtfColourForTeam(Team::Red), "<color=#ff0000ff>");
    EXPECT_EQ(MultiplayerText::RtfColourForTeam(Team::None), "<color=#ff8000ff>");
    // Kills down, deaths up, then id: on a tie a bot (negative id) before a player.
    scoring->playerScores = {{3, Score{2, 1}}, {4, Score{2, 0}}, {-7, Score{2, 1}}, {5, Score{0, 0}}, {6, Score{3, 5}}};
    std::vector<int> order;
    for (const auto& [id, s] : scoring->GetSortedScores()) order.push_back(id);
    // Pilot 6 leads on 3 kills despite 5 deaths; 4 has 2 kills and no deaths; -7 and 3 tie on 2/1
    // and go by id; 5 has no kills.
    EXPECT_EQ(order, (std::vector<int>{6, 4, -7, 3, 5}));
}

TEST_F(MatchDisplaysTest, TheScoresTabSplitsADeathmatchByHalvesAndATeamMatchByTeam) {
    scoring->playerScores = {{3, Score{5, 0}}, {4, Score{4, 0}}, {-7, Score{3, 0}}, {5, Score{2, 0}}, {6, Score{1, 0}}};
    std::vector<std::string> left, right;
    ScoresPanel::Columns(*scoring, left, right);
    // Sorted by kills the five are 3, 4, -7, 5, 6; the odd one goes to the left half, which gives
    // three and two.
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(right.size(), 2u);
    EXPECT_EQ(plat::RichText::Strip(left[0]), "Wren\n5/0");
    EXPECT_EQ(plat::RichText::Strip(left[1]), "<color=red>Ace</color>\n4/0") << "a nickname's markup shows as text";

    scoring->mode = Multiplayer::GameModes::TeamDeathmatch;
    // Pilots -7 and 5 get no team here, so they join 3 in the right column, while 4 and 6 make up
    // the left.
    scoring->playerTeam = {{3, Team::Red}, {4, Team::Blue}, {6, Team::Blue}};
    // The same two vectors are passed again, so Columns has to replace their contents: appending
    // would leave five entries on the left instead of two.
    ScoresPanel::Columns(*scoring, left, right);
    ASSERT_EQ(left.size(), 2u) << "Blue's pilots";
    EXPECT_EQ(right.size(), 3u) << "Red's, and the bots on no team";
    // rfind with position 0 looks only at the start of the string, so this checks that the entry
    // begins with Blue's colour tag.
    EXPECT_EQ(left[0].rfind(MultiplayerText::RtfColourForTeam(Team::Blue), 0), 0u);
    // Team totals come from the teams' own scores, which were not set, and not from adding up the
    // pilots' kills.
    EXPECT_EQ(plat::RichText::Strip(ScoresPanel::TeamTotals(*scoring)), "Blue\n0\nRed\n0\n");
}

// The Scores tab with its two voice toggles in one group, as the ship's nav computer has it.
struct ScoresTab {
    // The object is made inactive before the panel is added, so the panel first becomes active in
    // Show(true), when its fields are already set.
    ScoresTab() {
        auto* go = plat::GameObject::Create("Scores");
        go->SetActive(false);
        panel = go->AddComponent<ScoresPanel>();
        auto* channels = plat::GameObject::Create("Voice Channels");
        channels->transform()->SetParent(go->transform());
        auto* group = channels->AddComponent<plat::ToggleGroup>();
        // The loop runs over the addresses of the two members, so each pass stores its new toggle
        // in `all` or `team`. Sharing one group is what makes turning one on turn the other off.
        for (plat::Toggle** t : {&all, &team}) {
            auto* tgo = plat::GameObject::Create("Toggle");
            tgo->transform()->SetParent(channels->transform());
            *t = tgo->AddComponent<plat::Toggle>();
            (*t)->SetGroup(group);
        }
        panel->voiceChannelsParent = channels;
        panel->talkToAll = all;
        panel->talkToTeam = team;
    }
    void Show(bool on) { panel->gameObject()->SetActive(on); }
    // Reads the channel object's own flag, which the panel sets, whether or not the tab around it
    // is active.
    bool Shown() const { return panel->voiceChannelsParent->activeSelf(); }
    ScoresPanel* panel;
    plat::Toggle *all = nullptr, *team = nullptr;
};

TEST_F(MatchDisplaysTest, TheScoresTabOffersVoiceChannelsOnlyInATeamMatchWithAnOpenMicrophone) {
    struct Case {
        bool teamMode, voice, pushToTalk, shown;
    };
    // The first case meets all three conditions and each of the others breaks exactly one: the
    // mode, the voice, then the open microphone.
    for (const Case c : {Case{true, true, false, true}, Case{false, true, false, false},
                         Case{true, false, false, false}, Case{true, true, true, false}}) {
        scoring->mode = c.teamMode ? Multiplayer::GameModes::TeamDeathmatch : Multiplayer::GameModes::Deathmatch;
        Config::voicePushToTalk = c.pushToTalk;
        VoiceControl* voice = c.voice ? VoiceControl::Create() : nullptr;
        ScoresTab tab;
        tab.Show(true);
        EXPECT_EQ(tab.Shown(), c.shown) << c.teamMode << c.voice << c.pushToTalk;
        // Talking to everyone is the starting choice even in the cases where the toggles stay
        // hidden.
        EXPECT_TRUE(tab.all->isOn());
        EXPECT_FALSE(tab.team->isOn());
        plat::Destroy(tab.panel->gameObject());
        if (voice) plat::Destroy(voice->gameObject());
        // A frame lets the destroyed objects go, so the next case does not find this one's voice
        // control.
        Frames(1);
    }
}

TEST_F(MatchDisplaysTest, TheTalkToTeamToggleSendsAnOpenMicrophoneToThePlayersTeamAndTheChoiceStays) {
    scoring->mode = Multiplayer::GameModes::TeamDeathmatch;
    Config::voicePushToTalk = false;
    VoiceControl* voice = VoiceControl::Create();
    ASSERT_NE(voice, nullptr);
    // The scoring tells the voice the team it chose, before any frame of the voice runs.
    scoring->JoinTeam(Team::Red);
    EXPECT_EQ(voice->currentTeam, Team::Red);
    ScoresTab tab;
    tab.Show(true);
    EXPECT_FALSE(voice->audioGroupChosen) << "nothing chosen before the tab's first refresh";
    // The refresh is called directly, so the change in the voice comes from the panel and not from
    // other components running in a frame.
    tab.panel->OnUpdate();
    EXPECT_TRUE(voice->audioGroupChosen);
    // Team::None as the requested group means everyone. That is also why audioGroupChosen is
    // checked on its own: the group alone would not tell "everyone" from "not chosen yet".
    EXPECT_EQ(voice->requestedAudioGroup, Team::None);
    tab.team->set_isOn(true);
    EXPECT_FALSE(tab.all->isOn()) << "one of the two";
    tab.panel->OnUpdate();
    EXPECT_EQ(voice->requestedAudioGroup, Team::Red);
    // Another tab and back: the team choice is kept, not reset to everyone.
    tab.Show(false);
    tab.Show(true);
    // Activating the tab a second time must not run the starting choice again; the refresh after
    // it shows that the voice still gets Red.
    EXPECT_TRUE(tab.team->isOn());
    tab.panel->OnUpdate();
    EXPECT_EQ(voice->requestedAudioGroup, Team::Red);
    tab.all->set_isOn(true);
    tab.panel->OnUpdate();
    EXPECT_EQ(voice->requestedAudioGroup, Team::None);
}

TEST_F(MatchDisplaysTest, TheCommConsoleTakesTheRadiosPlaceInAMatchAndShowsTheTeamThePilotAndTheTime) {
    // Puts both consoles on one object, as they compete for the same text. leftText is set before
    // the first frame runs, in time for the component's start.
    auto console = [] {
        auto* go = plat::GameObject::Create("Radio Text");
        auto* text = go->AddComponent<plat::Text>();
        go->AddComponent<ChatterConsole>();
        go->AddComponent<MultiplayerCommConsole>()->leftText = text;
        return go;
    };
    // Outside a match it goes and the radio stays.
    plat::GameObject* radio = console();
    Frames(2);
    // Only the comm console is removed; the object and its radio console live on.
    EXPECT_EQ(radio->GetComponent<MultiplayerCommConsole>(), nullptr);
    EXPECT_TRUE(radio->GetComponent<ChatterConsole>()->enabled());

    // The flag has to be set before the second console is made, because the console decides by it
    // whether to stay.
    MultiplayerSceneManager::inMultiplayer = true;
    scoring->mode = Multiplayer::GameModes::TeamDeathmatch;
    scoring->myTeam = Team::Blue;
    scoring->teamScores[size_t(Team::Blue)] = 3;
    const int me = plat::NetClient::localActorNumber();
    // The tag is left open on purpose: unescaped, it would turn the lines below the name bold as
    // well.
    scoring->playerNames[me] = "<b>Wren";
    scoring->playerScores[me] = Score{2, 1};
    plat::GameObject* match = console();
    Frames(1);
    EXPECT_FALSE(match->GetComponent<ChatterConsole>()->enabled()) << "no radio lines in a match";
    auto* text = match->GetComponent<plat::Text>();
    // The expected text is built with RichName, so the checks on the panel do not depend on how
    // the escaping is done.
    const std::string name = MultiplayerText::RichName(me);
    EXPECT_EQ(plat::RichText::Strip(name).find("<b>"), 0u) << "a callsign's markup shows as text";
    EXPECT_EQ(text->text(), "<color=#6666ffff>Blue</color> 3\n" + name + "\nKills 2\nDeaths 1\n0:00");
    // A kill redraws it at once; in Deathmatch there is no team line.
    scoring->mode = Multiplayer::GameModes::Deathmatch;
    scoring->playerScores[me] = Score{3, 1};
    // No frame runs between the new score and the check, so the new text can only come from the
    // console's handler for this event.
    scoring->OnScoreUpdated.Raise();
    EXPECT_EQ(text->text(), name + "\nKills 3\nDeaths 1\n0:00");
    // The time left as minutes (hours left out) and seconds; past the end 0:00.
    struct Case {
        double left;
        const char* shown;
    };
    // Fractions are cut, so 125.6 s is 2 min 5 s; 3725 s is 1 h 2 min 5 s and loses its hour; 9 s
    // is padded to two digits; a negative time is held at zero.
    for (const Case c : {Case{125.6, "2:05"}, Case{3725, "2:05"}, Case{9, "0:09"}, Case{-3, "0:00"}}) {
        const std::string panel = MultiplayerCommConsole::LeftPanel(*scoring, c.left);
        // The time is the panel's last line, so the text after the last line break is the part to
        // compare.
        EXPECT_EQ(panel.substr(panel.rfind('\n') + 1), c.shown) << c.left;
    }
    // The flag is static and outlives this test's objects, so it is put back.
    MultiplayerSceneManager::inMultiplayer = false;
}

TEST_F(MatchDisplaysTest, TheSixthEventLinePushesOutTheFirst) {
    auto* go = plat::GameObject::Create("Events");
    auto* text = go->AddComponent<plat::Text>();
    auto* gui = go->AddComponent<MultiplayerEventGui>();
    gui->mainText = text;
    // Ids 101 to 106 have no names and show as "Pilot" and the number, which tells the lines
    // apart. After six events 102 to 106 remain, oldest first, each with its own line break.
    for (int i = 1; i <= 6; ++i) gui->OnEvent(Event::JoinedTheMatch, 100 + i, 0);
    EXPECT_EQ(text->text(),
              "Pilot 102 Joined The Match\nPilot 103 Joined The Match\nPilot 104 Joined The Match\n"
              "Pilot 105 Joined The Match\nPilot 106 Joined The Match\n");
}

}  // namespace

namespace {

class MatchLoadoutTest : public test::StartupTest {};

TEST_F(MatchLoadoutTest, TheFirstWeaponsWithoutAPreferenceAndAPlayersChoiceBecomesIt) {
    // Each call builds a fresh loadout, as a new match would. The ship template and both lists
    // must be set before the frame, in which the loadout fills the lists and selects an entry.
    auto make = [&] {
        auto* go = plat::GameObject::Create("Loadout");
        auto* l = go->AddComponent<MultiplayerLoadout>();
        l->playerShip = plat::TemplateRef{"PlayerShip4"};
        for (auto* list : {&l->primary, &l->secondary}) *list = plat::GameObject::Create("List")->AddComponent<plat::ListBox>();
        Frames(1);
        return l;
    };
    // The preferences are static and read while a loadout starts, so they are cleared before the
    // first one is made.
    PlayerSaveState::primaryWeaponPreferred = WeaponType::None;
    PlayerSaveState::secondaryWeaponPreferred = WeaponType::None;
    MultiplayerLoadout* l = make();
    ASSERT_FALSE(l->primaryTypes().empty());
    ASSERT_FALSE(l->secondaryTypes().empty());
    EXPECT_EQ(l->primary->selectedIndex(), 0);
    EXPECT_EQ(l->secondary->selectedIndex(), 0);
    for (WeaponType t : l->primaryTypes()) EXPECT_NE(t, WeaponType::ImageRecMissile) << "a missile is no primary";

    // A change made by code is no choice; the player's is, and the next loadout starts on it.
    l->primary->set_selectedIndex(1);
    EXPECT_EQ(*PlayerSaveState::primaryWeaponPreferred, WeaponType::None);
    // The second argument marks the change as the player's own; without it the selection moves but
    // no preference is stored.
    l->onPrimaryChanged(*l->primary, true);
    // List rows and primaryTypes run in the same order, so the row's index finds its weapon type.
    const WeaponType chosen = l->primaryTypes()[1];
    EXPECT_EQ(*PlayerSaveState::primaryWeaponPreferred, chosen);
    // The preselected entry is the last of that type (the template lists one gun twice).
    const auto& types = l->primaryTypes();
    // Searching from the back finds the last match, and base() points one past it, hence the minus
    // one. For types A, B, B and a choice of B, base() is at 3 and the index is 2.
    const int last = int(std::find(types.rbegin(), types.rend(), chosen).base() - types.begin()) - 1;
    EXPECT_EQ(make()->primary->selectedIndex(), last);
}

}  // namespace
