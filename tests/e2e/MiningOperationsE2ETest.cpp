// Campaign mission 8 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 7 is won, briefed, launched from
// Brinthorn's hangar, warped to the ice field, where the test pilot shoots the three mining
// drones and then the patrol that warps in at 48 s, and home to dock in hangar 1 by the
// hangar's own sequence, to the win dialog's total. And the patrol left behind: warping home
// once it has come fails the patrol's objective, and the mission ends on the standard lines.
#include "e2e/MiningOperationsE2ETest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "missions/campaign/MiningOperations.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using plat::GameObject;

namespace {

// Drones and patrol alike shot down as they come: the drones first, the patrol warping in at
// 48 s among the last of them.
TEST_F(MiningOperationsE2ETest, TheDronesAndThePatrolDownAndHomeToDockWithThePatrolsHundred) {
    ASSERT_NO_FATAL_FAILURE(PlayMiningOperations());
    ExpectNoErrors();
}

// The patrol left to itself: once the drones are down the pilot warps home with the patrol
// about, its objective fails with the leaving, and the dock scores the standard lines alone.
TEST_F(MiningOperationsE2ETest, LeavingThePatrolBehindFailsItsObjectiveAndScoresOnlyTheStandardLines) {
    plat::Random::InitState(8);
    ASSERT_NO_FATAL_FAILURE(StartAndWarpToTheField());
    const double dronesDown = DownTheDrones();
    for (int i = 0; i < 72 * 60 && Obj(2)->State() == O::Hidden; ++i) NextFrame();
    std::printf("[ field    ] drones down at %.1f s, patrol in at %.1f s\n", dronesDown,
                plat::Time::time - arrived);
    ASSERT_EQ(Obj(2)->State(), O::InProgress) << "the patrol has come";
    const std::string total = WarpHomeAndDock();
    EXPECT_EQ(Obj(2)->State(), O::Failed);
    ASSERT_FALSE(m->scores.empty());
    EXPECT_EQ(m->scores.front().first, "Completed the mission");
    for (const auto& [line, points] : m->scores) EXPECT_NE(line, MiningOperations::kPatrolLine);
    EXPECT_TRUE(total == "150" || total == "200") << total;
    ExpectNoErrors();
}

}  // namespace

void MiningOperationsE2ETest::PlayMiningOperations() {
    plat::Random::InitState(8);
    ASSERT_NO_FATAL_FAILURE(StartAndWarpToTheField());
    const double dronesDown = DownTheDrones();
    for (int i = 0; i < 72 * 60 && Obj(2)->State() == O::Hidden; ++i) NextFrame();
    const double patrolAt = plat::Time::time - arrived;
    // Seen as they come out of warp.
    for (int i = 0; i < 72 * 5 && !test::Pilot::NearestEnemy(); ++i) NextFrame();
    ASSERT_TRUE(pilot->FightAll(300));
    std::printf(
        "[ field    ] drones down at %.1f s, patrol in at %.1f s and down at %.1f s, %d damage taken\n",
        dronesDown, patrolAt, plat::Time::time - arrived, pilot->damageTaken);
    EXPECT_NEAR(patrolAt, 48, 0.5);
    EXPECT_EQ(pilot->kills, 4);
    EXPECT_TRUE(Heard("mining"));
    EXPECT_TRUE(Heard("volatile"));
    EXPECT_TRUE(Heard("patrol"));
    EXPECT_TRUE(Heard("return"));
    EXPECT_EQ(Obj(0)->State(), O::Complete);
    EXPECT_EQ(Obj(1)->State(), O::InProgress);
    EXPECT_EQ(Obj(2)->State(), O::Complete);
    EXPECT_EQ(WarpHomeAndDock(), "250");
    EXPECT_EQ(m->scores, (Scores{{MiningOperations::kPatrolLine, 100},
                                 {"Completed the mission", 100},
                                 {"Used no consumable ordinance", 50}}));
    EXPECT_EQ(*Config::highestMission, 9);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Ice Field",
                                                "In Warp", "Base"}));
}
