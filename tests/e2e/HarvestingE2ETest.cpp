// Campaign mission 5 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 4 is won, briefed with the map and the two
// pictures, launched from Brinthorn's hangar as the harvester leaves, flown by the test pilot
// through the controls alone: at the ice field it keeps by the harvester along its path and
// shoots down each of the three patrols as they come, then warps home after it and docks in
// hangar 1 by the hangar's own sequence, to the win dialog's total (every line but "Took no
// damage": six fighters land some fire on the pilot). And the failing path: a pilot
// who shoots up the crystals fails the mission at the fourth and is sent back to the menu.
#include "e2e/HarvestingE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/campaign/Harvesting.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

TEST_F(HarvestingE2ETest, TheHarvesterEscortedThroughThreePatrolsAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlayHarvesting());
    ExpectNoErrors();
}

// A pilot who shoots up the crystals the harvester has come for: the first gets control's warning,
// the fourth fails the mission with its reason on the screen and the game goes back to the menu.
// The ship's failure panel is not wired in the player ship yet, so the reason is read from the
// failure's analytics report.
TEST_F(HarvestingE2ETest, FourCrystalsShotUpFailTheMissionAndReturnToTheMenu) {
    plat::Random::InitState(9);
    ASSERT_NO_FATAL_FAILURE(StartAndFlyToTheField());
    plat::AnalyticsSink::StartRecording();
    auto failures = [] {
        int n = 0;
        for (const plat::AnalyticsEvent& e : plat::AnalyticsSink::Recorded())
            n += e.name == "level_fail" && e.line.find(Harvesting::kCrystalsLost) != std::string::npos;
        return n;
    };
    for (int n = 1; n <= Harvesting::kCrystalsToFail; ++n) {
        SCOPED_TRACE(n);
        // The nearest crystal still standing, as the pilot sees them.
        const plat::Transform* nearest = nullptr;
        float best = 1e9f;
        for (GameObject* c : GameObject::FindGameObjectsWithTag(Harvesting::kCrystalTag)) {
            const Health* h = c->GetComponent<Health>();
            const float d = (c->transform()->position() - test::Pilot::Ship()->transform()->position()).magnitude();
            if (c->activeInHierarchy() && h && h->isAlive() && d < best) {
                best = d;
                nearest = c->transform();
            }
        }
        ASSERT_NE(nearest, nullptr);
        ASSERT_TRUE(pilot->ShootAt(nearest, 10, 40));
        Frames(2);
        EXPECT_EQ(failures(), n == Harvesting::kCrystalsToFail ? 1 : 0);
    }
    EXPECT_EQ(m->stages.at(3)->objectives.at(2)->State(), O::InProgress) << "the harvester itself is fine";
    for (int i = 0; i < 72 * 6 && !Heard("volatileKilledByPlayer"); ++i) NextFrame();
    EXPECT_TRUE(Heard("volatileKilledByPlayer"));
    pilot->ReleaseAll();
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 15));
    plat::AnalyticsSink::StopRecording();
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 5);
    ExpectNoErrors();
}

}  // namespace

void HarvestingE2ETest::PlayHarvesting() {
    // Seed 4: on 9, with fighters that break off head-on passes earlier, one of the pilot's bolts
    // hit a friendly ship.
    plat::Random::InitState(4);
    ASSERT_NO_FATAL_FAILURE(StartAndFlyToTheField());
    // By the harvester's side, above and behind it, until it has gone home and the last patrol
    // is down; each patrol fought as it comes.
    int kills = 0, damage = 0;  // as the pilot counted them
    const double arrived = plat::Time::time;
    auto done = [&] { return Obj(0)->State() == O::InProgress && Obj(1)->State() == O::Complete; };
    while (!done() && plat::Time::time - arrived < 600) {
        if (Enemy* e = test::Pilot::NearestEnemy()) {
            // Out to meet a patrol as it warps in, so that the fight is away from the crystals.
            pilot->FlyTo(e->transform()->position(), 700, 20);
            ASSERT_TRUE(pilot->FightAll(240));
            kills += pilot->kills;
            damage += pilot->damageTaken;
            continue;
        }
        Enemy* h = Harvester();
        const plat::Transform* t = h ? h->transform() : nullptr;
        if (!t || pilot->FlyTo(t->position() + t->up() * 80 + t->forward() * 100, 80, 1)) NextFrame();
    }
    std::printf("[ escort   ] %d down, %d damage taken in the fights, %.0f s in the field\n", kills, damage,
                double(plat::Time::time) - arrived);
    EXPECT_EQ(Obj(1)->State(), O::Complete);
    EXPECT_EQ(Obj(2)->State(), O::Complete);
    ASSERT_EQ(Obj(0)->State(), O::InProgress);
    for (const char* line : {"mining", "fighters", "headingHome"}) EXPECT_TRUE(Heard(line)) << line;
    EXPECT_FALSE(Heard("friendlyfire"));
    ASSERT_TRUE(pilot->AlignAndWarp(90));

    ASSERT_TRUE(Arrive(m, 5));
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 12));
    EXPECT_EQ(*Config::highestMission, 6);
    std::string total;
    ASSERT_NO_FATAL_FAILURE(ReadWinTotal(total));
    // The run's lines but one: three light and three heavy fighters are more than the pilot
    // comes through untouched (the gunships' bolts and their bumps as the pilot turns off them),
    // so "Took no damage" is lost and the dialog counts 250 where a clean run counts 300.
    EXPECT_GT(damage, 0);
    // The harvest and the last patrol end in either order, as the fights go.
    Scores scores = m->scores;
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(scores, (Scores{{"Completed the mission", 100},
                              {"Destroyed all of the enemy fighters", 50},
                              {"Harvested all the required volatile crystals", 50},
                              {"Used no consumable ordinance", 50}}));
    EXPECT_EQ(total, "250");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Ice Field",
                                                "In Warp", "Base"}));
}
