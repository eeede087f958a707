/*
 * Runs the shipped menu scene in a temporary content folder and works it through its buttons as a
 * player would. The fixture links a connection object to an in-memory server, and EnterMenu loads
 * the scene and finds the UI driver and the touch controller the tests use. Missions come from the
 * shared registry; Build swaps in a single small stage so that a start leads to a real scene load.
 * Tests then compare visible panels, button states, recorded analytics, preferences and the
 * pending load. Entering the menu again after a stage shows which state outlives a scene change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "missions/menu/TouchController.h"
#include "missions/campaign/UnbuiltMission.h"
#include "support/MissionTestSupport.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/scene/Content.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/NetClient.h"
#include "platform/net/RoomServer.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "support/TempContent.h"
#include "support/UiDriver.h"

namespace {

namespace fs = std::filesystem;

const std::string kCanvas = "Menu Canvas/";
const std::string kPanel = "Menu Canvas/Missions/";

// A networking service in memory. A base ahead of the world, so that it outlives the client's
// link to it.
struct Network {
    // The order of these three matters: the server end comes from the network and the server holds
    // a reference to that end, so each needs the one above it built first and destroyed last.
    plat::MemoryNetwork net;
    std::unique_ptr<plat::NetTransport> serverEnd = net.Listen();
    plat::RoomServer server{*serverEnd};
};

// The game's own menu scene and what it uses, beside a stage scene for the missions it starts.
class MainMenuTest : protected Network, public test::MissionsTest {
protected:
    MainMenuTest() {
        const fs::path to = content.dir();
        for (const char* f : {"scenes/Menu2021.json"}) {
            // Copying a file does not create its folder, so the parent is made first.
            fs::create_directories((to / f).parent_path());
            fs::copy_file(fs::path(realContent) / f, to / f);
        }
        // The templates too: the controls screen's test flight names the player's ship.
        for (const char* d : {"resources", "templates"})
            fs::copy(fs::path(realContent) / d, to / d, fs::copy_options::recursive);
        // The stage holds nothing but a scene manager, enough for a mission to load it and for
        // WaitForScene to see it arrive.
        content.Write("scenes/Stage.json",
                      R"({"objects": [{"name": "M", "components": [{"type": "MissionSceneManager"}]}]})");
        plat::GameObject* net = plat::GameObject::Create("Connection");
        connection = net->AddComponent<ConnectionManager>();
        connection->serverAddress = "memory";
        // The local variable net hides the network member inside this constructor, hence
        // this->net. Whatever address is asked for, the client gets a link to the memory network.
        plat::NetClient::SetTransportFactory([this](const std::string&) { return this->net.ConnectTransport(); });
        // Tests read the connection after menu and stage loads, so it must not go with the scene
        // it was created in.
        plat::DontDestroyOnLoad(net);
    }

    void EnterMenu() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();  // the panels start
        // Driver and controller are looked up anew on each visit, because those of an earlier
        // visit belong to a scene that has been replaced.
        ui = std::make_unique<test::UiDriver>(world());
        plat::GameObject* canvas = ui->Find("Menu Canvas");
        // The search includes inactive children. Without a canvas the pointer stays null and the
        // check below reports it instead of a crash.
        touch = canvas ? canvas->GetComponentInChildren<TouchController>(true) : nullptr;
        ASSERT_NE(touch, nullptr);
    }
    // Gives a registered mission one playable stage, so that starting it loads a scene.
    static Mission* Build(const std::string& title) {
        Mission* m = nullptr;
        for (const auto& each : registry().missions)
            if (each->title == title) m = each.get();
        // The mission's own reset handlers are removed first, or they would add their stages as
        // well. The new one clears the list before adding, so repeated resets still leave exactly
        // one stage.
        m->onResetMission.Clear();
        m->onResetMission.AddPermanent([](Mission* mm) {
            mm->stages.clear();
            AddStage(mm, "Stage");
        });
        return m;
    }
    bool Interactable(const std::string& path) {
        // A path without a button reads as not interactable rather than failing.
        plat::Button* b = ui->Get<plat::Button>(path);
        return b && b->interactable;
    }
    static bool Shown(const std::string& path) {
        // Asks for activity in the whole hierarchy, so a panel that is on under a parent that is
        // off does not count as shown.
        plat::GameObject* go = plat::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string LastScreen() {
        // The records are walked from oldest to newest and the last match wins; with no screen
        // visit at all the result is empty.
        std::string last;
        for (const auto& e : plat::AnalyticsSink::Recorded()) {
            auto it = e.fields.find("screen_name");
            if (e.name == "screen_visit" && it != e.fields.end()) last = std::get<std::string>(it->second);
        }
        return last;
    }
    std::string Difficulty() { return ui->TextOf(kPanel + "Difficulty"); }

    // Must stay declared above content: members are built in order, and the shipped folder has to
    // be read before the temporary one is set up.
    const std::string realContent = plat::Content::Dir();
    test::TempContent content;
    ConnectionManager* connection = nullptr;
    std::unique_ptr<test::UiDriver> ui;
    TouchController* touch = nullptr;
};

TEST_F(MainMenuTest, OneTabAtATimeAndLeavingMultiplayerGoesOffline) {
    EnterMenu();
    const std::vector<std::string> panels = {"Missions", "Multiplayer", "Settings", "Controls", "Library"};
    // Exactly one panel is open, and its own tab is the only one that cannot be pressed. The
    // choose-control dialog is closed in every one of these states.
    auto expectOnly = [&](const std::string& open) {
        for (const std::string& p : panels) {
            EXPECT_EQ(Shown(kCanvas + p), p == open) << p << " with " << open << " open";
            EXPECT_EQ(Interactable(kCanvas + p + " Tab"), p != open) << p << " tab with " << open << " open";
        }
        EXPECT_FALSE(Shown(kCanvas + "Choose Control"));
    };
    // Offline at start: the missions tab, and the exit button hidden.
    expectOnly("Missions");
    EXPECT_EQ(LastScreen(), "single");
    EXPECT_FALSE(Shown(kCanvas + "Exit"));

    struct Row {
        const char* panel;
        const char* screen;
        bool offline;
    };
    // Multiplayer comes twice so that it is entered from two different tabs and left to two
    // different ones.
    const Row rows[] = {
        {"Multiplayer", "mp", false}, {"Settings", "config", true}, {"Multiplayer", "mp", false},
        {"Controls", "controls", true}, {"Library", "library", true}, {"Missions", "single", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        // Both flags are forced on before each click. An offline tab has to clear them, while the
        // multiplayer tab has to leave them alone.
        connection->wantOnline = true;
        MultiplayerSceneManager::inMultiplayer = true;
        ASSERT_TRUE(ui->Click(kCanvas + r.panel + " Tab"));
        expectOnly(r.panel);
        EXPECT_EQ(LastScreen(), r.screen);
        EXPECT_EQ(connection->wantOnline, !r.offline);
        EXPECT_EQ(*MultiplayerSceneManager::inMultiplayer, !r.offline);
    }
    EXPECT_TRUE(log.Contains("ConnectionManager wanting to go offline (connecting "));

    // Opening the controls closes a choose-control dialog left open.
    plat::GameObject* dialog = plat::GameObject::Find("Menu Canvas")->transform()->Find("Choose Control")->gameObject();
    dialog->SetActive(true);
    ASSERT_TRUE(ui->Click(kCanvas + "Controls Tab"));
    EXPECT_TRUE(Shown(kCanvas + "Controls"));
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(MainMenuTest, BackFromAMatchStillConnectedOpensMultiplayer) {
    // Online from the match the player comes back from.
    connection->wantOnline = true;
    plat::NetClient::SetOfflineMode(false);
    ASSERT_TRUE(plat::NetClient::ConnectUsingSettings({"6", "eu", "memory"}));
    // Network clock, server and client frame advance together, since the handshake needs all
    // three. Thirty steps of 0.01 s bound the wait at 0.3 s of network time, and the check below
    // reports a connection that never came.
    for (int i = 0; i < 30 && !plat::NetClient::isConnectedAndReady(); ++i) {
        net.Advance(0.01);
        server.Update(net.now());
        NextFrame();
    }
    ASSERT_TRUE(plat::NetClient::isConnected());
    EnterMenu();
    EXPECT_TRUE(Shown(kCanvas + "Multiplayer"));
    EXPECT_FALSE(Shown(kCanvas + "Missions"));
    EXPECT_FALSE(Interactable(kCanvas + "Multiplayer Tab"));
    EXPECT_EQ(LastScreen(), "mp");
}

TEST_F(MainMenuTest, ThePanelStartsEachKindOfMissionThroughTheRegistry) {
    // Not built yet: the registry says so, nothing loads and no icon shows.
    registry().missions.push_back(UnbuiltMission::CreateMission("Unbuilt", ""));
    EnterMenu();
    touch->StartMission(std::string("Unbuilt"));
    NextFrame();
    EXPECT_TRUE(log.Contains("Mission 'Unbuilt' is not built yet"));
    EXPECT_EQ(touch->asyncLoad, nullptr);
    EXPECT_FALSE(Shown(kPanel + "Loading"));
    // A title the registry does not hold ends the same way: no load and no icon.
    touch->StartMission(std::string("No Such Mission"));
    NextFrame();
    EXPECT_EQ(touch->asyncLoad, nullptr);
    EXPECT_FALSE(Shown(kPanel + "Loading"));

    struct Row {
        const char* title;
        const char* button;  // empty: the campaign list's call
        int campaignNum;
        bool buttonStaysOff;
    };
    const Row rows[] = {
        {"Tutorial", "Tutorial", 0, true},
        {"Practice", "Practice", 0, true},
        {"Survival", "Survival", 0, false},
        {"Lone Fighter", "", 3, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        // The stage is put in before the menu opens, so the mission is already playable when the
        // panel starts it.
        Mission* m = Build(r.title);
        EnterMenu();
        if (*r.button) {
            ASSERT_TRUE(ui->Click(kPanel + r.button));
            EXPECT_EQ(Interactable(kPanel + r.button), !r.buttonStaysOff);
        } else {
            // The campaign list starts missions by number; 3 has to pick the same registry entry
            // that Build found by title.
            touch->StartMission(r.campaignNum);
        }
        ASSERT_NE(touch->asyncLoad, nullptr);
        EXPECT_EQ(registry().currentMission, m);
        // Hold the new scene back so the menu stays up while it "loads".
        touch->asyncLoad->allowSceneActivation = false;
        auto* sound = ui->Get<plat::AudioSource>("Menu Canvas/Missions");
        NextFrame();
        EXPECT_TRUE(Shown(kPanel + "Loading"));
        EXPECT_TRUE(sound->isPlaying());
        // One frame passed above and twenty pass here, so a clip started once stands at 21/72 s,
        // about 0.29 s. The tolerance is one and a half frames, far less than a restart would
        // shift it.
        Frames(20);
        // Played once: a second start would have put the clip back to its beginning.
        EXPECT_NEAR(sound->time(), 21.0f / 72.0f, 1.5f / 72.0f);
        // Letting the held scene in and waiting for it leaves no load pending when the next row
        // begins.
        touch->asyncLoad->allowSceneActivation = true;
        ASSERT_TRUE(WaitForScene("Stage"));
    }
}

TEST_F(MainMenuTest, ContinueFollowsTheCurrentMissionAndTheDifficulty) {
    Mission* m = Build("Practice");
    EnterMenu();
    // Building a mission only prepares it; it becomes the current one when it is started.
    EXPECT_FALSE(Interactable(kPanel + "Continue")) << "no current mission";
    EXPECT_EQ(Difficulty(), "Current Difficulty: Normal");
    ASSERT_TRUE(ui->Click(kPanel + "Practice"));
    ASSERT_TRUE(WaitForScene("Stage"));

    // Back in the menu with the mission unfinished: it continues.
    EnterMenu();
    ASSERT_TRUE(Interactable(kPanel + "Continue"));
    ASSERT_TRUE(ui->Click(kPanel + "Continue"));
    // The button switches itself off with the click, while the load is only beginning.
    EXPECT_FALSE(Interactable(kPanel + "Continue"));
    ASSERT_NE(touch->asyncLoad, nullptr);
    EXPECT_EQ(touch->asyncLoad->sceneName, "Stage");
    ASSERT_TRUE(WaitForScene("Stage"));

    // A completed mission does not continue.
    m->isComplete = true;
    EnterMenu();
    EXPECT_FALSE(Interactable(kPanel + "Continue"));
    // Unfinished again, the mission can be continued on the next visit, so the loss of Continue
    // further down is due to the difficulty alone.
    m->isComplete = false;

    // A difficulty change on the settings tab forgets the mission; the panel shows it on return.
    EnterMenu();
    ASSERT_TRUE(Interactable(kPanel + "Continue"));
    ASSERT_TRUE(ui->Click(kCanvas + "Settings Tab"));
    Config::SetDifficulty(4);
    ASSERT_TRUE(ui->Click(kCanvas + "Missions Tab"));
    EXPECT_EQ(Difficulty(), "Current Difficulty: Hardest");
    EXPECT_FALSE(Interactable(kPanel + "Continue"));
}

TEST_F(MainMenuTest, TheDifficultyButtonsChooseTheRowAndTheSurvivalTableFollows) {
    auto& services = plat::PlatformServices::Get();
    services.SetUserName("Ash");
    // The board's name ends in the difficulty index: 2 is Normal and 3 is Hard. Different scores,
    // 7 and 12, tell which board the table shows.
    services.WriteLeaderboardEntry("Endless2", 7, "", false, [](const auto&) {});
    services.WriteLeaderboardEntry("Endless3", 12, "", false, [](const auto&) {});
    Build("Practice");
    EnterMenu();
    // Starts a mission only to have a current one, so that Continue is on before the difficulty
    // changes.
    ASSERT_TRUE(ui->Click(kPanel + "Practice"));
    ASSERT_TRUE(WaitForScene("Stage"));
    EnterMenu();
    Seconds(0.6f);
    Frames(1);
    const std::string board = kPanel + "Survival Table/";
    auto* table = ui->Get<plat::Table>(board + "Table");
    ASSERT_NE(table, nullptr);
    // Reads the cells afresh at every call, as the table's content changes between the checks.
    auto rows = [&] {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : table->rows()) out.push_back(r.cells);
        return out;
    };
    EXPECT_EQ(ui->TextOf(board + "Difficulty"), "Normal");
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"Ash", "7"}}));
    ASSERT_TRUE(Interactable(kPanel + "Continue"));

    // The click reaches the setting, the stored preference and the panel's text at once; the
    // survival table is checked a frame later.
    ASSERT_TRUE(ui->Click(kPanel + "Difficulty Hard"));
    EXPECT_EQ(*Config::difficultyIndex, 3);
    EXPECT_EQ(prefs().GetInt("difficultyIndex", -1), 3);
    EXPECT_EQ(Difficulty(), "Current Difficulty: Hard");
    EXPECT_FALSE(Interactable(kPanel + "Continue")) << "a new difficulty forgets the mission";
    Frames(1);
    EXPECT_EQ(ui->TextOf(board + "Difficulty"), "Hard");
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"Ash", "12"}}));

    // Each button chooses its own row.
    const char* names[] = {"Easiest", "Easy", "Normal", "Hard", "Hardest"};
    // The position in the list is the difficulty index the button must set. The first click moves
    // from Hard to Easiest, so every pass is a real change.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ui->Click(kPanel + "Difficulty " + names[i]));
        EXPECT_EQ(*Config::difficultyIndex, i);
        EXPECT_EQ(Difficulty(), std::string("Current Difficulty: ") + names[i]);
    }
}

}  // namespace
