// Campaign mission 9 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 8 is won, briefed, launched from Brinthorn's
// hangar, warped to the Vespera gate, where the test pilot meets each of the four waves sent at
// the freighter Wader Bird until it warps out, then home to dock in hangar 1 past the freighter
// parked off the station, to the win dialog's total. And the escort turned on: the pilot
// turns its guns on the freighter, and the escort fails with the loss.
#include "e2e/EscortDutyE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "missions/campaign/EscortDuty.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using plat::GameObject;

namespace {

// Each wave met as it comes and the fight carried on after the freighter has gone, as the
// fighters turn on the pilot: the freighter warps out with what the pilot saved, the fighters'
// 50 once all eight are down, and home to dock past the freighter parked off the station with
// the containers that came through.
TEST_F(EscortDutyE2ETest, EveryWaveMetTheFreighterWarpsOutAndThePilotDocksPastItParked) {
    ASSERT_NO_FATAL_FAILURE(PlayEscortDuty());
    ExpectNoErrors();
}

// The freighter lost: the pilot turns its guns on the Wader Bird as it comes through. Control
// calls the friendly fire once, and when the hull or the last of its containers goes the
// escort fails with that loss's line and reason, and the game goes back to the menu.
TEST_F(EscortDutyE2ETest, TheFreighterShotDownFailsTheEscortAndGoesBackToTheMenu) {
    plat::Random::InitState(9);
    ASSERT_NO_FATAL_FAILURE(StartAndWarpToTheGate());
    plat::AnalyticsSink::ClearRecorded();
    for (int i = 0; i < 72 * 10 && Live(EnemyType::AlliedFreighter) == 0; ++i) NextFrame();
    ASSERT_EQ(Live(EnemyType::AlliedFreighter), 1);
    pilot->only = [](const Enemy& e) {
        return e.enemyType == EnemyType::AlliedFreighter || e.enemyType == EnemyType::Cargo;
    };
    for (int i = 0; i < 72 * 150 && Obj(0)->State() == O::InProgress; ++i) pilot->FightAll(1);
    pilot->only = {};
    pilot->ReleaseAll();
    const bool hull = Live(EnemyType::AlliedFreighter) == 0;
    std::printf("[ escort   ] the %s shot down by %.1f s:", hull ? "hull" : "cargo",
                plat::Time::time - arrived);
    for (const std::string& h : heard) std::printf(" %s", h.c_str());
    std::printf("\n");
    EXPECT_EQ(Obj(0)->State(), O::Failed);
    EXPECT_TRUE(Heard("friendlyfire"));
    EXPECT_TRUE(Heard(hull ? "freighterkilled" : "cargokilled"));
    const char* failure = hull ? EscortDuty::kFreighterFailure : EscortDuty::kCargoFailure;
    bool reported = false;
    for (const auto& e : plat::AnalyticsSink::Recorded())
        reported = reported || e.line.find(failure) != std::string::npos;
    EXPECT_TRUE(reported) << failure;
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 10));
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 9);
    ExpectNoErrors();
}

}  // namespace

void EscortDutyE2ETest::PlayEscortDuty() {
    // Seed 3 flies clean in both builds with the fighters' firmer turn from rocks (seed 4 took
    // a hit).
    plat::Random::InitState(3);
    ASSERT_NO_FATAL_FAILURE(StartAndWarpToTheGate());
    int kills = 0, damage = 0, through = EscortDuty::kContainers;
    m->stages.at(3)->onEnemyKilled.AddPermanent([&through](Enemy* e, Team) {
        if (e && e->enemyType == EnemyType::Cargo) --through;
    });
    auto escorting = [&] { return Obj(0)->State() != O::Complete && Obj(0)->State() != O::Failed; };
    for (int i = 0; i < 72 * 400 && (escorting() || test::Pilot::NearestEnemy()); ++i) {
        if (!test::Pilot::NearestEnemy()) {
            NextFrame();  // between waves, by the arrival, in view of the freighter
            continue;
        }
        pilot->FightAll(60);
        kills += pilot->kills;
        damage += pilot->damageTaken;
        ASSERT_NE(test::Pilot::Ship(), nullptr) << "the pilot was lost";
    }
    std::printf(
        "[ escort   ] over by %.1f s (%d kills by the pilot's own count), %d damage taken, %d containers "
        "came through\n",
        plat::Time::time - arrived, kills, damage, through);
    ASSERT_EQ(Obj(0)->State(), O::Complete);
    EXPECT_EQ(Obj(1)->State(), O::Complete) << "all eight down";
    EXPECT_EQ(Obj(2)->State(), O::InProgress);
    for (const char* line : {"arrive", "fighters", "nearly", "entering", "entered"})
        EXPECT_TRUE(Heard(line)) << line;
    ASSERT_GT(through, 0);

    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 5));
    EXPECT_EQ(Live(EnemyType::AlliedFreighter), 1) << "parked off the station";
    EXPECT_EQ(Live(EnemyType::Cargo), through);
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 12));
    std::string total;
    ASSERT_NO_FATAL_FAILURE(ReadWinTotal(total));
    Scores expected{{EscortDuty::kFightersLine, 50}};
    if (through == 4) expected.emplace_back(EscortDuty::kCargoLine, 50);
    expected.emplace_back("Completed the mission", 100);
    expected.emplace_back("Used no consumable ordinance", 50);
    EXPECT_EQ(m->scores, expected);
    EXPECT_EQ(total, through == 4 ? "250" : "200");
    EXPECT_EQ(*Config::highestMission, 10);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Hyper Gate",
                                                "In Warp", "Base"}));
}
