// Campaign mission 6 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 5 is won, briefed, launched from Brinthorn's
// hangar, the warp to the Vespera gate, the three waves of bombers and escorts shot down by the
// test pilot through the controls alone before any bomber reaches the gate, the warp home and
// the docking sequence in hangar 1 to the win dialog's total. And a bomber let through: the
// mission fails the moment it enters the gate, the pilot's engine dies and the game goes back to
// the menu with the mission not won.
#include "e2e/TakeThemOutE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/TakeThemOut.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

TEST_F(TakeThemOutE2ETest, FromTheCampaignListThreeWavesDownBeforeTheGateAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlayTakeThemOut());
    ExpectNoErrors();
}

// The pilot waits off to the side and lets the first bomber go: warned as it crosses the
// route's trigger and the gate's, the mission fails as it enters the mouth, the pilot's engine
// goes offline, and the game returns to the menu with mission 6 still the highest.
TEST_F(TakeThemOutE2ETest, ABomberLetThroughFailsTheMissionAtTheGateAndEndsInTheMenu) {
    // Straight into the gate stage as a continuation there would start it: the way to it is the
    // walkthrough's.
    plat::Random::InitState(7);
    Config::SetDifficulty(1);
    Config::highestMission = 6;
    m = ContinueAt(6, 3);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Arrive(m, 3));
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_TRUE(pilot->FlyTo({1200, 0, 2200}, 100, 30));
    pilot->HoldSpeed(0, 4);
    plat::AnalyticsSink::ClearRecorded();
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    Enemy* bomber = nullptr;
    for (int i = 0; i < 72 * 60 && !bomber; ++i) {
        NextFrame();
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == EnemyType::Bomber) bomber = e.get();
    }
    ASSERT_NE(bomber, nullptr);
    const double from = plat::Time::time;
    auto failed = [] {
        for (const auto& e : plat::AnalyticsSink::Recorded())
            if (e.name == "level_fail") return std::get<std::string>(e.fields.at("reason"));
        return std::string();
    };
    plat::Vector3 last{};
    for (int i = 0; i < 72 * 120 && failed().empty(); ++i) {
        last = bomber->transform()->position();
        NextFrame();
    }
    EXPECT_EQ(failed(), "A bomber escaped");
    std::printf("[ escape   ] through the gate %.0f s after it came in\n", plat::Time::time - from);
    EXPECT_LT((last - gate->transform()->position()).magnitude(), 60) << "at the mouth";
    EXPECT_TRUE(Heard("near"));
    EXPECT_EQ(test::Pilot::Ship()->GetComponentInChildren<Engine>(true)->State(), EngineState::Offline);
    EXPECT_FALSE(m->isComplete);
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 15));
    EXPECT_EQ(*Config::highestMission, 6);
}

}  // namespace

void TakeThemOutE2ETest::PlayTakeThemOut() {
    ASSERT_NO_FATAL_FAILURE(ToTheGate(1));
    EXPECT_EQ(briefing, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4", "briefing5"}));
    // Juniper throughout but for the bomber's picture at the third line, which clears the map.
    EXPECT_EQ(shown, (std::vector<std::string>{"-: none", "briefing1: Juniper", "briefing2: Juniper",
                                               "briefing3: none", "briefing4: Juniper", "briefing5: Juniper"}));

    // The waves as they come, bombers first, till all eleven ships are down and none went
    // through the gate. A slow fight with an escort lets the next wave in on top of it.
    pilot->firstChoice = [](const Enemy& e) { return e.enemyType == EnemyType::Bomber; };
    std::vector<std::string> downed;
    plat::Subscription deaths = GameEvents::Get().shipDied.aftermath.Add([&downed](const ShipDeath& d) {
        downed.push_back(std::to_string(int(d.type)) + " at " + std::to_string(int(plat::Time::time)));
    });
    const double from = plat::Time::time;
    while (!(Obj(1)->State() == O::Complete && Obj(2)->State() == O::Complete) && plat::Time::time - from < 400) {
        for (int i = 0; i < 72 * 60 && !test::Pilot::NearestEnemy(); ++i) NextFrame();
        ASSERT_NE(test::Pilot::NearestEnemy(), nullptr);
        ASSERT_TRUE(pilot->FightAll(200));
        ASSERT_EQ(m->stageID, 3) << "still at the gate";
    }
    std::printf("[ fight    ] %.0f s, downed (type at game second; 10 bomber, 2 light, 4 quick):", plat::Time::time - from);
    for (const std::string& d : downed) std::printf(" %s;", d.c_str());
    std::printf("\n");
    EXPECT_EQ(int(downed.size()), TakeThemOut::totalBombers + TakeThemOut::totalFighters);
    EXPECT_EQ(std::count_if(downed.begin(), downed.end(), [](const std::string& d) { return d.starts_with("10 "); }),
              TakeThemOut::totalBombers);
    EXPECT_EQ(Obj(1)->State(), O::Complete);
    EXPECT_EQ(Obj(2)->State(), O::Complete);
    EXPECT_EQ(Obj(0)->State(), O::InProgress);
    for (const char* line : {"gate", "first", "second", "third"}) EXPECT_TRUE(Heard(line)) << line;

    ASSERT_TRUE(pilot->AlignAndWarp(90));
    EXPECT_TRUE(Heard("all"));
    ASSERT_TRUE(Arrive(m, 5));
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 15));
    EXPECT_EQ(*Config::highestMission, 7);
    // The escorts' 100 and the standard lines but "Took no damage": the escorts land their shots.
    EXPECT_EQ(m->scores, (Scores{{"Destroyed all the fighters", 100},
                                 {"Completed the mission", 100},
                                 {"Used no consumable ordinance", 50}}));
    std::string total;
    ASSERT_NO_FATAL_FAILURE(ReadWinTotal(total));
    EXPECT_EQ(total, "250");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Hyper Gate",
                                                "In Warp", "Base"}));
}
