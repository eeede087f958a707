// Campaign mission 2 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 1 is won, briefed in the briefing room,
// launched from Brinthorn's hangar, flown by the test pilot through the controls alone from warp
// to warp round the patrol, the probe at the ice field shot down, and docked in hangar 1 by the
// hangar's own sequence to the win dialog's total. The warp home will not take the pilot while
// the probe lives.
#include "e2e/SystemPatrolE2ETest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/HyperGateController.h"
#include "missions/MissionWin.h"
#include "missions/campaign/SystemPatrol.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using O = Objective::OState;
using plat::GameObject;

namespace {

TEST_F(SystemPatrolE2ETest, FromTheCampaignListRoundThePatrolShootingTheProbeAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlaySystemPatrol());
    ExpectNoErrors();
}

}  // namespace

void SystemPatrolE2ETest::PlaySystemPatrol() {
    plat::Random::InitState(11);
    Mission* m = StartFromCampaignList(2);  // mission 1 won
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->title, "System Patrol");

    // The briefing plays its four lines and starts the mission by itself.
    // The projection shows Fringar, then Juniper at the third line and the patrol's route, six
    // points from Brinthorn round to Brinthorn, at the fourth.
    ASSERT_TRUE(Arrive(m, 0));
    MapPanel* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    Frames(3);
    ASSERT_TRUE(panel->map);
    EXPECT_EQ(panel->map->systemName, "Fringar");
    // "<line heard last>: <system shown>", as it changes
    WatchBriefing(m, 90, [&] { NoteShown(" " + (panel->map ? panel->map->systemName : std::string())); });
    EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"-: Fringar", "briefing1: Fringar", "briefing2: Fringar",
                                               "briefing3: Juniper", "briefing4: Juniper"}));
    EXPECT_EQ(panel->routeRenderer->positionCount(), 6);
    heard.clear();

    // Out of the hangar once the doors stand open, then on to the first patrol point.
    ASSERT_TRUE(Arrive(m, 1));
    test::Pilot pilot(world());
    ASSERT_NO_FATAL_FAILURE(Launch(pilot));
    ASSERT_TRUE(pilot.AlignAndWarp(90));
    EXPECT_TRUE(Heard("weapons"));

    // Gas giant, hyper gate (shut), asteroid field: a line on arrival, then the next jump.
    const struct {
        int stage;
        const char* line;
    } legs[] = {{3, "gasgiant"}, {5, "hyper"}, {7, "asteroids"}};
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg.line);
        ASSERT_TRUE(Arrive(m, leg.stage));
        if (leg.stage == 5) {
            HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
            ASSERT_NE(gate, nullptr);
            EXPECT_FALSE(gate->isOpen);
        }
        const double from = plat::Time::time;
        ASSERT_TRUE(pilot.AlignAndWarp(90));
        EXPECT_TRUE(Heard(leg.line));
        std::printf("[ leg      ] stage %d: warped after %.0f s\n", leg.stage, plat::Time::time - from);
    }

    // The ice field: the warp home does not take the pilot before the probe is down.
    ASSERT_TRUE(Arrive(m, 9));
    MissionStage* ice = m->stages.at(9).get();
    const double at = plat::Time::time;
    EXPECT_FALSE(pilot.AlignAndWarp(12));
    EXPECT_EQ(m->stageID, 9);
    EXPECT_EQ(test::Pilot::WarpLine(), "") << "no destination to warp to";
    for (int i = 0; i < 72 * 20 && !test::Pilot::NearestEnemy(); ++i) NextFrame();
    ASSERT_NE(test::Pilot::NearestEnemy(), nullptr);
    EXPECT_NEAR(plat::Time::time - at, SystemPatrol::kProbeAfter, 0.1) << "the probe comes in 14 s after arrival";
    EXPECT_EQ(ice->objectives.at(0)->State(), O::Pending);
    ASSERT_TRUE(pilot.FightAll(120));
    EXPECT_EQ(pilot.kills, 1);
    EXPECT_EQ(ice->objectives.at(1)->State(), O::Complete);
    EXPECT_EQ(ice->objectives.at(0)->State(), O::InProgress);
    ASSERT_TRUE(pilot.AlignAndWarp(90));
    EXPECT_TRUE(Heard("probe"));
    EXPECT_TRUE(Heard("probekilled"));

    // Home: into hangar 1 once its doors open; the hangar's sequence docks the ship.
    ASSERT_TRUE(Arrive(m, 11));
    ASSERT_TRUE(FlyIntoHangar1(pilot));
    Objective* dock = m->stages.at(11)->objectives.at(0).get();
    for (int i = 0; i < 72 * 12 && dock->State() != O::Complete; ++i) NextFrame();
    EXPECT_EQ(dock->State(), O::Complete);
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 3);

    MissionWin* win = WinDialog();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 40 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    // The probe's 100 and the standard 100 + 50 + 50 of a run without damage or missiles.
    EXPECT_EQ(win->totalScoreText->text(), "300");
    EXPECT_EQ(win->starLevel, 3);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Gas Giant", "In Warp",
                                                "Hyper Gate", "In Warp", "Asteroids with billboards", "In Warp",
                                                "Ice Field", "In Warp", "Base"}));
}
