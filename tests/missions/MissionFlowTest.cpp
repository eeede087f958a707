// The mission flow on small scenes of its own: starting, advancing, completing, failing,
// continuing and leaving missions, with the analytics events they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/PlayerSaveState.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "missions/MissionSceneManager.h"
#include "support/MissionTestSupport.h"
#include "missions/MissionWin.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/campaign/UnbuiltMission.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "support/TempContent.h"

namespace {

// Plays missions built in code on tiny scene files, so the flow can be checked apart from the real
// stages. A case calls the registry, waits for the scene to load, then makes its next call; where
// it skips the wait, the pending load is usually what it examines. Linear makes missions that can
// be completed, AddUnbuilt one that refuses to start, and MakeShip adds the ship parts that show
// the outcome. Results are read back from the registry, the recorded analytics, the log and the
// saved preferences.
class MissionFlowTest : public test::MissionsTest {
protected:
    MissionFlowTest() {
        // Each stage scene needs its own MissionSceneManager, which the flow ties to the stage
        // being played.
        const std::string stage =
            R"({"objects": [{"name": "M", "components": [{"type": "MissionSceneManager"}]}]})";
        for (const char* s : {"A", "B"}) content.Write(std::string("scenes/") + s + ".json", stage);
        // The scene that ReturnToMenu leads to; it plays no stage, so it has no manager.
        content.Write("scenes/Intro.json", R"({"objects": []})");
    }
    // A player ship kept across the loads, with the nav computer and win dialog the flow calls.
    void MakeShip() {
        // The ship must outlive scene loads, or nav and win would dangle after the first one.
        // MissionWin is added before PlayerMovement so that its pointer can be handed over.
        plat::GameObject* ship = plat::GameObject::Create("Ship");
        ship->AddComponent<PlayerSingleton>();
        nav = ship->AddComponent<NavCompController>();
        win = ship->AddComponent<MissionWin>();
        ship->AddComponent<PlayerMovement>()->winDialog = win;
        plat::DontDestroyOnLoad(ship);
        NextFrame();
    }
    // One stage per scene name, the last one final.
    static Mission* Linear(const std::string& title, int campaignNum, std::vector<std::string> scenes) {
        // The scene names are captured by value because the builder can run again when a mission
        // is continued, long after this call has returned.
        return AddMission(title, campaignNum, [scenes](Mission* m) {
            for (const auto& s : scenes) AddStage(m, s);
            // Stages are ordered by id, so the last entry is the final stage. The list must hold
            // at least one scene, as there is no last entry otherwise.
            m->stages.rbegin()->second->isFinalStage = true;
        });
    }
    // Moves a mission to index 0 and shifts those before it back by one, keeping their order: x,
    // y, m, z becomes m, x, y, z. A search from the front then meets it before a registered
    // mission with the same title or number. The mission must already be in the list, or the
    // rotation would run past its end.
    static void ToFront(Mission* m) {
        auto& all = registry().missions;
        auto it = std::find_if(all.begin(), all.end(), [m](const auto& p) { return p.get() == m; });
        std::rotate(all.begin(), it, it + 1);
    }
    // A mission whose script is not written, added as the registration table adds one.
    static Mission* AddUnbuilt(int campaignNum) {
        // The number is set before the move, and the result is read from the list because m is
        // empty afterwards.
        std::unique_ptr<Mission> m = UnbuiltMission::CreateMission("Unwritten", "unwritten");
        m->set_CampaignNum(campaignNum);
        registry().missions.push_back(std::move(m));
        return registry().missions.back().get();
    }
    // Returns copies in the order recorded, so back() is the latest event of that name.
    static std::vector<plat::AnalyticsEvent> Events(const std::string& name) {
        std::vector<plat::AnalyticsEvent> out;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            if (e.name == name) out.push_back(e);
        return out;
    }

    test::TempContent content;
    // Both stay null until MakeShip runs, so only cases that call it may use them.
    NavCompController* nav = nullptr;
    MissionWin* win = nullptr;
};

TEST_F(MissionFlowTest, TheSeventeenAreRegisteredAndAnUnbuiltOneSaysSoInsteadOfStarting) {
    const auto& all = registry().GetMissions();
    ASSERT_EQ(all.size(), 17u);
    const std::tuple<int, const char*, int, const char*> rows[] = {
        {0, "Survival", 0, ""},
        {2, "Tutorial", 0, ""},
        {3, "Arriving at Brinthorn", 1, "arriving"},
        {12, "Shield Breaker", 10, "shieldbreaker"},
        {15, "Incoming!", 13, "incoming"},
        {16, "Final Assault", 14, "finalassault"},
    };
    for (auto [i, title, num, key] : rows) {
        EXPECT_EQ(all[size_t(i)]->title, title);
        EXPECT_EQ(all[size_t(i)]->campaignNum, num) << title;
        EXPECT_EQ(all[size_t(i)]->chatterKey, key) << title;
    }
    // Campaign mission n sits at index n + 2: mission 1 at 3 and mission 14 at 16, which fills the
    // seventeen.
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(all[size_t(n + 2)]->campaignNum, n);

    AddUnbuilt(99);
    // A mission is already running, so a refused start can be seen to leave it current.
    Mission* before = Linear("Earlier", 0, {"A"});
    registry().StartMission(before);
    ASSERT_TRUE(WaitForScene("A"));
    // Drops the events of the start above, so the empty check below covers the refused starts
    // alone.
    plat::AnalyticsSink::ClearRecorded();
    EXPECT_EQ(registry().StartMission("Unwritten"), nullptr);
    EXPECT_EQ(registry().StartMission(99), nullptr);
    // One line for the start by title and one for the start by number.
    EXPECT_EQ(log.Count("Mission 'Unwritten' is not built yet"), 2);
    EXPECT_EQ(registry().currentMission, before);
    EXPECT_TRUE(plat::AnalyticsSink::Recorded().empty());
    EXPECT_EQ(registry().StartMission("No Such Mission"), nullptr);
    // Gives a load begun by mistake time to replace the scene.
    Frames(5);
    EXPECT_EQ(ActiveScene(), "A");
}

TEST_F(MissionFlowTest, ASecondDockOrWarpBeforeTheNextSceneWakesIsIgnored) {
    int warps = 0, docks = 0, inPlaceStarts = 0;
    Mission* m = AddMission("Warps", 0, [&](Mission* mm) {
        AddStage(mm, "A")->onWarp.AddPermanent([&](MissionStage*) { ++warps; });
        MissionStage* there = AddStage(mm, "B");
        there->onDock.AddPermanent([&](MissionStage*) { ++docks; });
        // Entered from a dock without a scene of its own: its dock event must still count.
        MissionStage* inPlace = AddStage(mm, "");
        inPlace->onStart.AddPermanent([&](MissionStage*) { ++inPlaceStarts; });
        inPlace->onDock.AddPermanent([&](MissionStage*) { ++docks; });
        AddStage(mm, "A");
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("A"));
    registry().OnWarp();
    // The mission is already at stage 1 while B is still loading, so this call must neither count
    // as a warp nor move it on to stage 2.
    registry().OnWarp();
    EXPECT_EQ(warps, 1);
    EXPECT_EQ(m->stageID, 1);
    ASSERT_TRUE(WaitForScene("B"));
    // While this flag stays set, the dock below would be ignored as well.
    EXPECT_FALSE(registry().loadingNewScene);

    registry().OnDock();
    // Stage 2 names no scene, so it starts within the OnDock call while B stays active.
    EXPECT_EQ(m->stageID, 2);
    EXPECT_EQ(inPlaceStarts, 1);
    EXPECT_EQ(ActiveScene(), "B");
    registry().OnDock();
    // One dock from stage 1 and one from stage 2: with no load between them, the second is a real
    // dock and moves the mission to stage 3.
    EXPECT_EQ(docks, 2);
    EXPECT_EQ(m->stageID, 3);
    EXPECT_TRUE(WaitForScene("A"));
}

// While the next stage's scene loads, the scene being left still runs: its timed events (whose
// ids every stage reuses), kills and triggers must not reach the new stage.
TEST_F(MissionFlowTest, TheNextStageHearsNothingFromTheSceneBeingLeft) {
    std::vector<std::string> heard;
    Mission* m = AddMission("Leaving", 0, [&](Mission* mm) {
        AddStage(mm, "A");
        MissionStage* next = AddStage(mm, "B");
        next->onTimedEvent.AddPermanent(
            [&](MissionStage*, int id) { heard.push_back("timed " + std::to_string(id)); });
        next->onFriendDamaged.AddPermanent([&](Enemy*) { heard.push_back("friend damaged"); });
        next->onLocationTrigger.AddPermanent([&](Enemy*, LocationTrigger*) { heard.push_back("trigger"); });
        next->isFinalStage = true;
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("A"));
    // This raw pointer is good only until B replaces A, so it is not used after that wait.
    MissionSceneManager* old = MissionSceneManager::instance.get().get();
    ASSERT_NE(old, nullptr);
    old->AddTimedEvent(0, 1);  // due in the next frame
    registry().NextStage();
    // NextStage came in the same frame, before the event was due, and discarded it unfired.
    EXPECT_EQ(old->PendingTimedEvents(), 0);
    // The old scene's scripts go on until it is replaced.
    old->AddTimedEvent(0, 2);
    // Null arguments are enough, since the listeners above don't read them.
    GameEvents::Get().friendDamaged.Raise(nullptr);
    GameEvents::Get().locationTrigger.Raise(nullptr, nullptr);
    ASSERT_TRUE(WaitForScene("B"));
    // Also covers timed event 2, which was added after the stage had changed.
    EXPECT_EQ(heard, std::vector<std::string>{});
    EXPECT_FALSE(m->stages.begin()->second->sceneManager) << "the old stage's manager went with its scene";
    // The new scene's own events reach the new stage.
    MissionSceneManager::instance->AddTimedEvent(0, 1);
    GameEvents::Get().friendDamaged.Raise(nullptr);
    NextFrame();
    NextFrame();
    // The timed event was added first but has to wait for a frame, while the raise is heard at
    // once.
    EXPECT_EQ(heard, (std::vector<std::string>{"friend damaged", "timed 1"}));
}

// The rule goes by number alone, so practice and survival (number 0) open mission 1 like the
// tutorial does.
TEST_F(MissionFlowTest, CompletingRaisesTheHighestMissionOnlyFromTheHighestCampaignMission) {
    MakeShip();
    struct Row {
        const char* title;
        int num, highestBefore, highestAfter;
        bool winDialog, navOffersNext;
    };
    // Completing 3 with the highest at 3 opens 4, while 5 with the highest at 7 leaves 7. Mission
    // 14 has nothing after it, so the highest stays and no next mission is offered. Number 0
    // raises 0 to 1, but leaves 1 as it is.
    const Row rows[] = {
        {"Third", 3, 3, 4, true, true},      {"Fifth", 5, 7, 7, true, true},
        {"Last", 14, 14, 14, true, false},   {"Tutorial", 0, 0, 1, false, false},
        {"Practice", 0, 0, 1, false, false}, {"Survival", 0, 0, 1, false, false},
        {"Practice", 0, 1, 1, false, false},
    };
    for (const Row& r : rows) {
        Config::highestMission = r.highestBefore;
        // The ship is kept between rows, so flags left from the last row would let this one pass
        // wrongly.
        nav->missionComplete = nav->showNextMission = false;
        win->begun = 0;
        Mission* m = Linear(r.title, r.num, {"A"});
        registry().StartMission(m);
        ASSERT_TRUE(WaitForScene("A")) << r.title;
        // The only stage is also the final one: the call completes the mission and returns null
        // because no load follows.
        EXPECT_EQ(registry().NextStage(), nullptr);
        EXPECT_TRUE(m->isComplete) << r.title;
        EXPECT_EQ(*Config::highestMission, r.highestAfter) << r.title;
        // The saved value is compared only in rows that raise the highest mission.
        if (r.highestAfter != r.highestBefore) {
            EXPECT_EQ(prefs().GetInt("HighestMission", -1), r.highestAfter);
        }
        EXPECT_EQ(win->begun, r.winDialog ? 1 : 0) << r.title;
        // With a win dialog, the nav computer is told only after OnWinSequenceDone; without one it
        // is told on completion.
        if (r.winDialog) {
            EXPECT_FALSE(nav->missionComplete) << r.title << ": the nav computer waits for the win sequence";
            registry().OnWinSequenceDone();
        }
        EXPECT_TRUE(nav->missionComplete) << r.title;
        EXPECT_EQ(nav->showNextMission, r.navOffersNext) << r.title;
        ASSERT_FALSE(Events("level_complete").empty());
        // Events pile up over the rows, so the latest one belongs to this row.
        EXPECT_EQ(std::get<std::string>(Events("level_complete").back().fields.at("level_name")), r.title);
    }
}

TEST_F(MissionFlowTest, NextMissionDoesNothingAfterTheLastOrOutsideTheCampaign) {
    for (auto [title, num] : {std::pair{"Last", 14}, std::pair{"Tutorial", 0}}) {
        Mission* m = Linear(title, num, {"A"});
        registry().StartMission(m);
        ASSERT_TRUE(WaitForScene("A"));
        registry().OnNextMission();
        EXPECT_EQ(registry().currentMission, m);
        EXPECT_FALSE(registry().loadingScene());
    }
    // A next mission whose script is not written says so and the flow stays put: one such put
    // first in the list as mission 14, after a thirteenth.
    ToFront(AddUnbuilt(14));
    // The number after 13 is 14, and the unwritten mission at the front is found before the
    // registered 14.
    Mission* thirteenth = Linear("Thirteenth", 13, {"A"});
    registry().StartMission(thirteenth);
    ASSERT_TRUE(WaitForScene("A"));
    registry().OnNextMission();
    EXPECT_EQ(log.Count("Mission 'Unwritten' is not built yet"), 1);
    EXPECT_EQ(registry().currentMission, thirteenth);
}

TEST_F(MissionFlowTest, ADifficultyChangeForgetsTheCurrentMission) {
    Mission* m = Linear("Any", 2, {"A"});
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("A"));
    // Raising the event is enough; the difficulty itself is not changed here.
    Config::onDifficultyChanged->Raise();
    EXPECT_EQ(registry().currentMission, nullptr);
    EXPECT_EQ(registry().ContinueMission(), nullptr);
}

TEST_F(MissionFlowTest, ContinuingFromStageThreeRebuildsAndRestoresWhatWasSavedThere) {
    int builds = 0;
    Mission* m = AddMission("Long", 4, [&](Mission* mm) {
        ++builds;
        // Even ids use A and odd ids use B, which the modulo test in the loop below relies on.
        for (const char* s : {"A", "B", "A", "B", "A"}) AddStage(mm, s);
    });
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("A"));
    const double started = m->startTime;
    // Each NextStage saves the health set just before it: 90 on entering stage 1, 80 on entering 2
    // and 70 on entering 3.
    for (int health : {90, 80, 70}) {
        PlayerSaveState::current->health = health;
        registry().NextStage();
        ASSERT_TRUE(WaitForScene(m->stageID % 2 ? "B" : "A"));
    }
    ASSERT_EQ(m->stageID, 3);
    // Changed after the save made on entering stage 3, so continuing must bring back 70.
    PlayerSaveState::current->health = 10;
    // Moves the clock on, so a start time that was reset would differ from the one noted.
    Seconds(1);
    Missions::ReturnToMenu();
    ASSERT_TRUE(WaitForScene("Intro"));
    EXPECT_FALSE(PlayerSaveState::persist);
    EXPECT_EQ(Events("level_quit").size(), 1u);

    EXPECT_NE(registry().ContinueMission(), nullptr);
    // Once for the start and once for continuing, which rebuilds the stages but keeps the stage id
    // and the start time.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(m->stageID, 3);
    EXPECT_EQ(m->startTime, started);
    EXPECT_EQ(PlayerSaveState::current->health, 70);
    EXPECT_TRUE(PlayerSaveState::persist);
    EXPECT_TRUE(WaitForScene("B"));
}

TEST_F(MissionFlowTest, StartingWhileALoadIsPendingReturnsThatLoad) {
    Mission* first = Linear("First", 2, {"A"});
    Mission* second = Linear("Second", 3, {"B"});
    auto op = registry().StartMission(first);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(registry().StartMission(second), op);
    // Unlike StartMission, which hands back the pending load, continuing returns null.
    EXPECT_EQ(registry().ContinueMission(), nullptr);
    EXPECT_EQ(registry().currentMission, first);
    EXPECT_EQ(Events("level_start").size(), 1u);
    EXPECT_TRUE(WaitForScene("A"));
    EXPECT_FALSE(registry().loadingScene());

    // Leaving for the menu while a load is pending must not leave it blocking every later start.
    registry().NextStage();
    Missions::ReturnToMenu();
    EXPECT_FALSE(registry().loadingScene());
    ASSERT_TRUE(WaitForScene("Intro", 400));
    EXPECT_NE(registry().StartMission(second), nullptr);
    EXPECT_TRUE(WaitForScene("B"));

    // A stage scene that the game does not have fails its load at once and blocks nothing.
    Mission* lost = Linear("Lost", 5, {"No Such Scene"});
    EXPECT_EQ(registry().StartMission(lost), nullptr);
    EXPECT_FALSE(registry().loadingScene());
    EXPECT_NE(registry().StartMission(first), nullptr);
    EXPECT_TRUE(WaitForScene("A"));
}

TEST_F(MissionFlowTest, LevelAndTutorialEventsCarryTheirFields) {
    MakeShip();
    using F = plat::AnalyticsFields;
    Mission* m = Linear("Patrol", 2, {"A", "B"});
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("A"));
    registry().FailMission("The freighter was lost");
    // Failing reports the event but does not stop the flow: the NextStage after it still loads B.
    registry().NextStage();
    ASSERT_TRUE(WaitForScene("B"));
    registry().OnPlayerKilled();
    // Stage 1 is the final one, so this completes the mission, even after two failures.
    registry().NextStage();
    Missions::ReturnToMenu();

    Mission* tutorial = Linear("Tutorial", 0, {"A", "B"});
    // The registered list has a Tutorial too; at the front, this two-stage one is what the start
    // by title finds.
    ToFront(tutorial);
    registry().StartMission("Tutorial");
    ASSERT_TRUE(WaitForScene("A"));
    // Leaving stage 0 is what reports tutorial_step with step_index 0.
    registry().NextStage();
    ASSERT_TRUE(WaitForScene("B"));
    Missions::ReturnToMenu();

    std::vector<std::pair<std::string, F>> seen;
    // Events not marked standard are left out, since the comparison at the end is exact.
    for (const auto& e : plat::AnalyticsSink::Recorded())
        if (e.standard) seen.emplace_back(e.name, e.fields);
    // The level index is the campaign number, so it is 2 here and 0 for the tutorial.
    const F patrol{{"level_name", std::string("Patrol")}, {"level_index", 2}};
    const F tut{{"level_name", std::string("Tutorial")}, {"level_index", 0}};
    // Takes the base fields by value, so patrol itself stays unchanged for the rows that use it
    // plain.
    auto with = [](F f, const F& extra) {
        for (const auto& kv : extra) f.insert(kv);
        return f;
    };
    const std::vector<std::pair<std::string, F>> expected{
        {"level_start", patrol},
        {"level_fail", with(patrol, {{"reason", std::string("The freighter was lost")}, {"stage", 0}})},
        {"level_fail", with(patrol, {{"reason", std::string("died")}, {"stage", 1}})},
        {"level_complete", patrol},
        {"level_quit", patrol},
        {"tutorial_start", {{"tutorial_id", std::string()}}},
        {"level_start", tut},
        {"tutorial_step", {{"tutorial_id", std::string()}, {"step_index", 0}}},
        {"tutorial_skip", {{"tutorial_id", std::string()}, {"stage", 1}}},
        {"level_quit", tut},
    };
    // Order counts as well as content: tutorial_start comes before level_start, and tutorial_skip
    // before level_quit.
    EXPECT_EQ(seen, expected);
}

}  // namespace
