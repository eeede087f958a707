// Campaign mission 7 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 6 is won, briefed on the Fringar map with the
// patrol's route, launched from Brinthorn, the warp to the Juniper gate and through it, the
// frigate's fighters and then the frigate shot down by the test pilot through the controls
// alone, back through the reopened gate, the warp home and the docking sequence to the win
// dialog's total. And the frigate taken first: the gate opens at once, and leaving through it
// fails the fighters' objective with no score for them.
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

class LostPatrolE2ETest : public test::CampaignWalkthrough {
protected:
    // From the campaign list through the Juniper gate to the frigate.
    void ToTheFrigate(int seed) {
        plat::Random::InitState(uint64_t(seed));
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(7, LostPatrol::kTitle));
        MapPanel* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
        WatchBriefing(m, 90, [&] {
            if (panel->map) systems.insert(panel->map->systemName);
            routePoints = std::max(routePoints, panel->routeRenderer->positionCount());
        });
        briefing = heard;
        heard.clear();
        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
        ASSERT_TRUE(Arrive(m, 3));
        ASSERT_TRUE(pilot->FlyThroughGate(GameObject::Find("Hyper Gate")->transform(), {0, 0, 1}, 60));
        ASSERT_TRUE(Arrive(m, 5));
        pilot = std::make_unique<test::Pilot>(world());
    }
    // Through the reopened gate from the Fringar side, out of hyper at Juniper's. From wherever
    // the fight ended the pilot first makes for a point well out in front of the mouth, so it
    // comes to the line-up already heading in instead of drifting off the line in a wide turn.
    bool BackThroughTheGate() {
        HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
        if (!gate || !gate->isOpen) return false;
        const plat::Vector3 mouth = gate->transform()->position();
        if (m->stageID == 5 && !pilot->FlyTo(mouth + plat::Vector3{0, 0, -1200}, 100, 60)) return false;
        if (m->stageID == 5 && !pilot->FlyThroughGate(gate->transform(), {0, 0, -1}, 60)) return false;
        return Arrive(m, 7);
    }
    Objective* Obj(int key) const { return m->stages.at(5)->objectives.at(key).get(); }

    std::vector<std::string> briefing;
    std::set<std::string> systems;
    int routePoints = 0;
};

TEST_F(LostPatrolE2ETest, FromTheCampaignListThroughTheGateTheFightersAndFrigateDownAndHomeToDock) {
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
    ExpectNoErrors();
}

// The frigate first: the gate opens the moment it dies, and the pilot leaves with its fighters
// still up, so their objective fails on leaving and their 100 is never added.
TEST_F(LostPatrolE2ETest, TheFrigateFirstOpensTheGateAndLeavingFailsTheFighters) {
    // Straight into the Fringar stage as a continuation there would start it: the way to it is
    // the walkthrough's.
    plat::Random::InitState(1);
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
