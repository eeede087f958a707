// Campaign mission 4 from the menu's campaign list to the win dialog, headless on the game's own
// scenes, the test pilot on the pad's controls: briefed, launched from the hangar, the warp to
// XD239, the three nav points in turn with the lurking fighter shot down at the second, the warp
// home and the docking sequence in hangar 1: every line, "Took no damage" too, as the pilot
// breaks off the lurker's head-on pass early and turns off the line of its bolts. And the scan
// cut short: the base seen before the first point fails the scan, and the pilot goes home with
// only the standard lines.
#include "e2e/ScoutAsteroidFieldE2ETest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/Missions.h"
#include "missions/campaign/ScoutAsteroidField.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

TEST_F(ScoutAsteroidFieldE2ETest, TheScanInOrderWithTheLurkerDownDocksWithEveryScore) {
    ASSERT_NO_FATAL_FAILURE(PlayScoutAsteroidField());
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

// Straight at the base from the arrival: seen before the first point, the scan fails where it
// stands, the way home opens and the mission ends at the dock on the standard lines alone.
TEST_F(ScoutAsteroidFieldE2ETest, TheBaseSeenFirstFailsTheScanAndTheMissionEndsOnTheStandardLines) {
    ASSERT_NO_FATAL_FAILURE(StartFromTheMenuAndLaunch());
    ASSERT_NE(Base(), nullptr);
    const plat::Vector3 base = Base()->transform()->position();
    // In front of the hangar, 700 out, where the sensor sees the ship.
    pilot->FlyTo(base + plat::Vector3{-700, 0, 0}, 100, 60);
    for (int i = 0; i < 72 * 3 && Obj(0)->State() == O::InProgress; ++i) NextFrame();
    EXPECT_EQ(Obj(0)->State(), O::Failed);
    EXPECT_EQ(Obj(1)->State(), O::Pending);
    EXPECT_EQ(Obj(3)->State(), O::InProgress);
    EXPECT_TRUE(Base()->activeSelf());
    ASSERT_TRUE(WarpHomeAndDock());
    EXPECT_EQ(m->stages.at(3)->objectives.at(2)->State(), O::Failed) << "left open, failed on leaving";
    ASSERT_FALSE(m->scores.empty());
    EXPECT_EQ(m->scores.front().first, "Completed the mission");
    for (const auto& [line, points] : m->scores) EXPECT_NE(line, "Completed the scan while under fire");
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace

void ScoutAsteroidFieldE2ETest::PlayScoutAsteroidField() {
    // The walkthrough seeds at its start; the campaign run seeds here.
    if (keepSave) plat::Random::InitState(4);
    ASSERT_NO_FATAL_FAILURE(StartFromTheMenuAndLaunch());
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(pilot->FlyToNavPoint(NavPoint(id), 120));
        Frames(2);
        EXPECT_EQ(Obj(id - 1)->State(), O::Complete);
        if (id == 2) {
            // A lone fighter coming head on: broken off early rather than jousted, and its bolts
            // watched and turned away from. Without either it landed four bolts (12 points)
            // before it went down, which cost the run its "Took no damage".
            pilot->headOnBreakOff = 1.5f;
            pilot->dodgeBolts = true;
            ASSERT_TRUE(pilot->FightAll(240));
            EXPECT_EQ(pilot->kills, 1);
            EXPECT_GT(pilot->dodges, 0);
            EXPECT_EQ(pilot->damageTaken, 0);
            EXPECT_EQ(Obj(4)->State(), O::Complete);
        }
    }
    EXPECT_EQ(Obj(3)->State(), O::InProgress) << "the way home";
    EXPECT_FALSE(Base()->activeSelf());
    ASSERT_TRUE(WarpHomeAndDock());
    EXPECT_EQ(m->scores, (Scores{{"Destroyed the lurking fighter", 50},
                                 {"Completed the scan while under fire", 50},
                                 {"Completed the mission", 100},
                                 {"Took no damage", 50},
                                 {"Used no consumable ordinance", 50}}));
    EXPECT_EQ(WinTotal(), "300");
    EXPECT_EQ(*Config::highestMission, 5);
}
