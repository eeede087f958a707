// Campaign mission 3 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 2 is won, briefed in the briefing room,
// launched from Brinthorn's hangar with control's clearance, flown by the test pilot through the
// controls alone: to the freighter wreck, where the warp on will not take the pilot until the
// scan is read out, on to deep space to shoot down the three fighters, and home to dock in
// hangar 1 by the hangar's own sequence, to the win dialog's total.
#include "e2e/LoneFighterE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "missions/MissionWin.h"
#include "missions/campaign/LoneFighter.h"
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
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using O = Objective::OState;
using plat::GameObject;

namespace {

TEST_F(LoneFighterE2ETest, FromTheCampaignListPastTheWreckThroughTheThreeFightersAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlayLoneFighter());
    ExpectNoErrors();
}

}  // namespace

void LoneFighterE2ETest::PlayLoneFighter() {
    plat::Random::InitState(11);
    Mission* m = StartFromCampaignList(3);  // mission 2 won
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->title, "Lone Fighter");

    // Two lines: Juniper comes up with the first, the scout's last place marked with the second.
    ASSERT_TRUE(Arrive(m, 0));
    MapPanel* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    // "<line heard last>: <system shown>", as it changes
    WatchBriefing(m, 90, [&] {
        NoteShown(" " + (panel->map ? panel->map->systemName : std::string("none")) +
                  (panel->youAreHere->gameObject()->activeSelf() ? " here" : ""));
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2"}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "briefing2: Juniper here");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "briefing1: Juniper"), shown.end());
    heard.clear();

    // Out of the hangar once the doors stand open, then to the patrol area.
    ASSERT_TRUE(Arrive(m, 1));
    test::Pilot pilot(world());
    ASSERT_NO_FATAL_FAILURE(Launch(pilot));
    ASSERT_TRUE(pilot.AlignAndWarp(90));
    EXPECT_TRUE(Heard("LeaveStation"));

    // The wreck: nowhere to warp to until the scan has been read out.
    ASSERT_TRUE(Arrive(m, 3));
    const double at = plat::Time::time;
    EXPECT_FALSE(pilot.AlignAndWarp(10));
    EXPECT_EQ(m->stageID, 3);
    EXPECT_EQ(test::Pilot::WarpLine(), "") << "no destination to warp to";
    // The pilot waits for the destination's marker to show.
    plat::Vector3 marker;
    bool inView = false;
    for (int i = 0; i < 72 * 30 && !test::Pilot::WarpMarker(marker, inView); ++i) NextFrame();
    EXPECT_NEAR(plat::Time::time - at, 16 + 6.6, 1.5) << "when the scan line has been read out";
    ASSERT_TRUE(pilot.AlignAndWarp(90));
    EXPECT_TRUE(Heard("freighter"));
    EXPECT_TRUE(Heard("scanners"));

    // Deep space: three fighters at once; the warp home opens with the third down.
    ASSERT_TRUE(Arrive(m, 5));
    for (int i = 0; i < 72 && !test::Pilot::NearestEnemy(); ++i) NextFrame();
    ASSERT_NE(test::Pilot::NearestEnemy(), nullptr);
    ASSERT_TRUE(pilot.FightAll(240));
    std::printf("[ fight    ] %d down, %d damage taken (%d rammed)\n", pilot.kills, pilot.damageTaken,
                pilot.damageInContact);
    EXPECT_EQ(pilot.kills, 3);
    EXPECT_EQ(m->stages.at(5)->objectives.at(0)->State(), O::Complete);
    EXPECT_EQ(m->stages.at(5)->objectives.at(1)->State(), O::InProgress);
    ASSERT_TRUE(pilot.AlignAndWarp(90));

    // Home: into hangar 1 once its doors open; the hangar's sequence docks the ship.
    ASSERT_TRUE(Arrive(m, 7));
    ASSERT_TRUE(FlyIntoHangar1(pilot));
    Objective* dock = m->stages.at(7)->objectives.at(0).get();
    for (int i = 0; i < 72 * 12 && dock->State() != O::Complete; ++i) NextFrame();
    EXPECT_EQ(dock->State(), O::Complete);
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 4);

    MissionWin* win = WinDialog();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 40 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    // Three fighters at once do not let the pilot through untouched: the fighters' 100, the
    // mission's 100 and 50 for no missiles, without the 50 for taking no damage.
    EXPECT_GT(pilot.damageTaken, 0);
    EXPECT_EQ(m->scores, (std::vector<std::pair<std::string, int>>{{"Destroyed enemy fighters", 100},
                                                                   {"Completed the mission", 100},
                                                                   {"Used no consumable ordinance", 50}}));
    EXPECT_EQ(win->totalScoreText->text(), "250");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Freighter Wreck",
                                                "In Warp", "Deep Space", "In Warp", "Base"}));
}
