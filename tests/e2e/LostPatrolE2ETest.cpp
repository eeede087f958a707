// Campaign mission 7 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 6 is won, briefed on the Fringar map with the
// patrol's route, launched from Brinthorn, the warp to the Juniper gate and through it, the
// frigate's fighters and then the frigate shot down by the test pilot through the controls
// alone, back through the reopened gate, the warp home and the docking sequence to the win
// dialog's total. And the frigate taken first: the gate opens at once, and leaving through it
// fails the fighters' objective with no score for them.
#include "e2e/LostPatrolE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/LostPatrol.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

TEST_F(LostPatrolE2ETest, FromTheCampaignListThroughTheGateTheFightersAndFrigateDownAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlayLostPatrol());
    ExpectNoErrors();
}

// The frigate first: the gate opens the moment it dies, and the pilot leaves with its fighters
// still up, so their objective fails on leaving and their 100 is never added.
TEST_F(LostPatrolE2ETest, TheFrigateFirstOpensTheGateAndLeavingFailsTheFighters) {
    // Straight into the Fringar stage as a continuation there would start it: the way to it is
    // the walkthrough's. Seed 7 holds in both builds with the fighters' firmer turn from rocks.
    plat::Random::InitState(7);
    Config::SetDifficulty(1);
    m = ContinueAt(7, 5);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Arrive(m, 5));
    pilot = std::make_unique<test::Pilot>(world());
    pilot->firstChoice = [](const Enemy& e) { return e.enemyType == EnemyType::Frigate; };
    Seconds(1);
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    // FightAll goes on to the fighters once the frigate is down: stopped there.
    for (int i = 0; i < 10 && Obj(0)->State() != O::Complete; ++i) pilot->FightAll(20);
    ASSERT_EQ(Obj(0)->State(), O::Complete);
    EXPECT_TRUE(gate->isOpen);
    EXPECT_EQ(Obj(1)->State(), O::InProgress);
    ASSERT_TRUE(BackThroughTheGate());
    EXPECT_EQ(Obj(1)->State(), O::Failed);
    EXPECT_TRUE(m->scores.empty());
}

}  // namespace

void LostPatrolE2ETest::PlayLostPatrol() {
    ASSERT_NO_FATAL_FAILURE(ToTheFrigate(3));
    EXPECT_EQ(briefing, (std::vector<std::string>{"briefing1", "briefing2"}));
    EXPECT_EQ(systems, std::set<std::string>{"Fringar"});
    EXPECT_EQ(routePoints, 7);

    // The fighters first, so their objective is met before the gate opens; then the frigate.
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    pilot->firstChoice = [](const Enemy& e) { return e.team == Team::Enemy && e.enemyType != EnemyType::Frigate; };
    Seconds(1);
    const double from = plat::Time::time;
    ASSERT_TRUE(pilot->FightAll(300));
    std::printf("[ fight    ] %d down in %.0f s, %d damage\n", pilot->kills, plat::Time::time - from,
                pilot->damageTaken);
    EXPECT_EQ(Obj(1)->State(), O::Complete);
    EXPECT_EQ(Obj(0)->State(), O::Complete);
    EXPECT_EQ(Obj(2)->State(), O::InProgress);
    ASSERT_TRUE(BackThroughTheGate());
    EXPECT_EQ(Obj(2)->State(), O::Complete);
    HyperGateController* home = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isOpen) << "shut behind the pilot";

    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 9));
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 15));
    EXPECT_EQ(*Config::highestMission, 8);
    // The fighters' 100 and the standard lines but "Took no damage": the frigate's guns find the pilot.
    EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy fighters", 100},
                                 {"Completed the mission", 100},
                                 {"Used no consumable ordinance", 50}}));
    std::string total;
    ASSERT_NO_FATAL_FAILURE(ReadWinTotal(total));
    EXPECT_EQ(total, "250");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Hyper Gate",
                                                "In Hyper", "Frigate", "In Hyper", "Hyper Gate", "In Warp", "Base"}));
}
