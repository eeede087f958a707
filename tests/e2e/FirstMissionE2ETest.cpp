// The first campaign mission played as a player plays it, headless on the game's own scenes: the
// menu's campaign list starts it, the test pilot flies it by the pad and what the screen shows
// (the warp marker, the HUD's warp line, the Warp tab's button, the gate, the hangar's doors),
// shoots the fighter down with the ship's guns and docks by flying into the hangar. The win
// dialog counts the run up to its stars, the Log tab's button takes the pilot back to the menu,
// and the campaign list shows what was earned. No kill, warp order or dock event is sent by the
// test.
#include "e2e/FirstMissionE2ETest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/StarRating.h"
#include "missions/navcomp/LogPanel.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using O = Objective::OState;
using plat::GameObject;
using plat::Vector3;

namespace {

TEST_F(FirstMissionE2ETest, FromTheCampaignListThroughTheGateToTheHangarAndBackToThreeStars) {
    const auto wall = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(PlayArrivingAtBrinthorn());
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
    std::printf("[ mission1 ] %.0f s of play in %.1f s\n", double(plat::Time::time),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
}

}  // namespace

void FirstMissionE2ETest::PlayArrivingAtBrinthorn() {
    if (!keepSave) Config::highestMission = 1;
    Config::SetDifficulty(1);
    plat::Random::InitState(7);

    // The menu: mission 1 open with no stars, mission 2 locked; a click on its row starts it.
    ASSERT_TRUE(LoadScene(Config::menuScene, 200));
    NextFrame();
    {
        test::UiDriver ui(world());
        EXPECT_TRUE(Unlocked(ui, 1));
        EXPECT_FALSE(Unlocked(ui, 2));
        EXPECT_EQ(LitStars(ui, 1), 0);
        ASSERT_TRUE(ui.Click(kList + "Mission 1"));
    }
    ASSERT_NE(Current(), nullptr);
    ASSERT_EQ(Current()->title, "Arriving at Brinthorn");
    Mission* m = Current();
    ASSERT_TRUE(Arrive(0, "Deep Space"));

    test::Pilot pilot(world());
    pilot.headOnBreakOff = 1.5f;  // a lone fighter, and a clean run asked of the pilot
    // Vespera, fading in from black: the pilot waits for the view to clear, then aligns on the
    // marker and warps by the Warp tab's button.
    Seconds(3.2f);
    ASSERT_TRUE(pilot.AlignAndWarp(120)) << "first warp";
    ASSERT_TRUE(Arrive(2, "Hyper Gate")) << "at the gate";
    Objective* hyperTo = m->stages.at(2)->objectives.at(0).get();
    Objective* killAll = m->stages.at(2)->objectives.at(1).get();

    // The fighter at the gate, shot down by the ship's own guns.
    for (int i = 0; i < 72 * 3 && !test::Pilot::NearestEnemy(); ++i) NextFrame();
    ASSERT_NE(test::Pilot::NearestEnemy(), nullptr);
    ASSERT_TRUE(pilot.FightAll(240));
    EXPECT_EQ(pilot.kills, 1);
    EXPECT_EQ(pilot.damageTaken, 0);
    EXPECT_EQ(killAll->State(), O::Complete);

    // Through the gate's mouth: lined up 600 out on its near side, then in along its axis at full
    // speed, steering at a point on the axis between the ship and the ring so a drift off it is
    // taken back before the ring, until the hyper transit takes the ship.
    GameObject* gate = GameObject::Find("Hyper Gate");
    ASSERT_NE(gate, nullptr);
    const Vector3 mouth = gate->transform()->position();
    const Vector3 axis = gate->transform()->forward();
    ASSERT_TRUE(pilot.FlyTo(mouth + axis * 600, 30, 90));
    ASSERT_TRUE(pilot.Face(-axis, 1, 10, 0));
    for (int i = 0; i < 72 * 20 && StageId() == 2; ++i) {
        const Vector3 p = Ship()->transform()->position();
        const float along = Vector3::Dot(p - mouth, axis);
        pilot.Steer(mouth + axis * (along > 100 ? along * 0.4f : -200.0f) - p, 1);
        NextFrame();
    }
    pilot.ReleaseAll();
    EXPECT_EQ(hyperTo->State(), O::Complete);
    ASSERT_TRUE(Arrive(4, "Hyper Gate")) << "through to Juniper";

    // Juniper: on by warp to the station.
    Seconds(1);
    ASSERT_TRUE(pilot.AlignAndWarp(120)) << "second warp";
    ASSERT_TRUE(Arrive(6, "Base")) << "at the station";
    Objective* dock = m->stages.at(6)->objectives.at(0).get();

    // Hangar 1 opens for the ship; the pilot waits off the mouth for the doors and flies in, the
    // beams take it and the hangar's sequence docks it.
    HangerDoors* doors = GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    ASSERT_TRUE(pilot.FlyIntoHangar(GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 180,
                                    [doors] { return doors->IsOpen(); }));
    for (int i = 0; i < 72 * 12 && dock->State() != O::Complete; ++i) NextFrame();
    ASSERT_EQ(dock->State(), O::Complete);
    EXPECT_EQ(Ship()->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_TRUE(m->isComplete);

    // The win dialog, 6 s after the dock: it counts the clean run to 300 and three stars.
    MissionWin* win = plat::RefCast<MissionWin>(Ship()->GetComponent<PlayerMovement>()->winDialog).get();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 72 * 40 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    EXPECT_EQ(win->totalScoreText->text(), "300");
    EXPECT_EQ(win->starLevel, 3);
    int lit = 0;
    for (const auto& s : win->stars) lit += s.get() && s->color == win->starOn ? 1 : 0;
    EXPECT_EQ(lit, 3);

    // Back to the menu by the Log tab's button, as the pilot finds it on the nav computer.
    auto* arm = Ship()->GetComponentInChildren<NavCompControl>(true);
    auto* screen = Ship()->GetComponentInChildren<NavCompController>(true);
    ASSERT_TRUE(arm && screen);
    if (!arm->navCompActive) pilot.PressNavComp();
    ASSERT_TRUE(arm->navCompActive);
    auto* logTab = dynamic_cast<LogPanel*>(screen->activePanel.get());
    ASSERT_NE(logTab, nullptr);
    Seconds(1);  // the tab refreshes twice a second
    ASSERT_TRUE(logTab->returnToMenuButton && logTab->returnToMenuButton->gameObject()->activeInHierarchy());
    ASSERT_TRUE(logTab->returnToMenuButton->interactable);
    ASSERT_TRUE(ClickOnScreen(logTab->returnToMenuButton.get()));
    ASSERT_TRUE(WaitForScene(Config::menuScene, 800));
    NextFrame();

    // The campaign list: mission 1 with its three stars, mission 2 open.
    test::UiDriver ui(world());
    EXPECT_EQ(LitStars(ui, 1), 3);
    EXPECT_TRUE(Unlocked(ui, 2));
    EXPECT_FALSE(Unlocked(ui, 3));
    EXPECT_EQ(LitStars(ui, 2), 0);
}
