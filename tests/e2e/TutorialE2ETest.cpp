// The tutorial played end to end on a flat screen, headless through the game's own scenes: the
// menu's Tutorial button, then each instruction followed by the test pilot pressing what the line
// asks for on the generic pad, as the radio console names it: select target on the nav point,
// the throttle once the engine is online, cruise out to the nav point, the nav computer, the warp
// by the marker, the guns on a helpless target, a missile lock and launch, the warps on past the
// shut hyper gate and home, and the dock that ends it with mission 1 unlocked.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/controls/ShipControlData.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperGateController.h"
#include "flight/radarTracked.h"
#include "missions/MissionWin.h"
#include "missions/Tutorial.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterConsole.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using O = Objective::OState;
using plat::GameObject;

namespace {

class TutorialE2ETest : public test::CampaignWalkthrough {
protected:
    // Steps (the pilot's hands held at `throttle`) until `key` has been heard, `seconds` at most;
    // what the radio console showed for it is kept in `shown`.
    bool WaitFor(const std::string& key, float seconds, float throttle = 0) {
        for (float t = 0; t < seconds; t += test::Pilot::kFrame) {
            NoteConsole();
            if (Heard(key)) {
                NoteConsole();
                return true;
            }
            if (pilot) pilot->Hold(throttle);
            NextFrame();
        }
        return false;
    }
    void NoteConsole() {
        for (ChatterConsole* c : plat::FindObjectsOfType<ChatterConsole>())
            if (c->current && c->text.get()) console[c->current->key] = c->text->text();
    }
    static std::string Bound(ShipControl c) { return Config::controlDataByEnum()[size_t(c)]->ToDisplayString(); }

    std::map<std::string, std::string> console;  // key: the text the console showed
};

TEST_F(TutorialE2ETest, FromTheMenuButtonThroughEveryInstructionToTheDock) {
    plat::Random::InitState(3);
    plat::AnalyticsSink::ClearRecorded();
    Config::highestMission = 0;
    ASSERT_TRUE(LoadScene(Config::menuScene));
    NextFrame();
    {
        test::UiDriver ui(world());
        ASSERT_TRUE(ui.Click("Menu Canvas/Missions/Tutorial"));
    }
    m = registry().currentMission;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->title, "Tutorial");

    // In the hangar, engine off. The nav point is dead ahead: select target on it when told.
    ASSERT_TRUE(Arrive(m, 0));
    pilot = std::make_unique<test::Pilot>(world());
    radarTracked* selected = nullptr;
    plat::Subscription picks = GameEvents::Get().targetSelected.Add([&](radarTracked* t) { selected = t; });
    ASSERT_TRUE(WaitFor("SelectTarget", 20, 1));
    EXPECT_NE(console["SelectTarget"].find("(" + Bound(ShipControl::SelectTarget) + ")"), std::string::npos)
        << console["SelectTarget"];
    Frames(72 * 2);
    pilot->PressSelectTarget();
    Frames(2);
    GameObject* nav = GameObject::Find("Nav Point 1");
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->gameObject(), nav);

    // Out once online, through the hangar's mouth, then into cruise on the way to the nav point.
    ASSERT_TRUE(WaitFor("Online", 30));
    EXPECT_NE(console["Online"].find("(" + Bound(ShipControl::Speed) + ")"), std::string::npos) << console["Online"];
    ASSERT_NO_FATAL_FAILURE(Launch(*pilot));
    ASSERT_TRUE(WaitFor("Cruise1", 20, 1));
    pilot->PressCruise();
    ASSERT_TRUE(pilot->FlyToNavPoint(nav->transform(), 60));
    for (int i = 0; i < 10 && m->stages.at(0)->objectives.at(0)->State() != O::Complete; ++i) NextFrame();
    EXPECT_EQ(m->stages.at(0)->objectives.at(0)->State(), O::Complete);

    // The nav computer opened when told and the tabs listened to; the warp once it is offered.
    ASSERT_TRUE(WaitFor("NavComp", 20));
    pilot->PressNavComp();
    ASSERT_TRUE(WaitFor("ActivateWarp", 60));
    pilot->PressNavComp();
    ASSERT_TRUE(pilot->AlignAndWarp(90));

    // Deep space: the guns on the nearest target, then a missile locked and fired at the next.
    ASSERT_TRUE(Arrive(m, 2));
    ASSERT_TRUE(WaitFor("Primary", 20));
    EXPECT_NE(console["Primary"].find("(" + Bound(ShipControl::PrimaryFire) + ")"), std::string::npos);
    Enemy* first = test::Pilot::NearestEnemy();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pilot->ShootAt(first->transform(), 8, 90));
    ASSERT_TRUE(WaitFor("Homing3", 20));
    Enemy* second = test::Pilot::NearestEnemy();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(pilot->FlyTo(second->transform()->position(), 500, 40, 300));
    ASSERT_TRUE(pilot->LockOn(second->transform(), 30, 0));
    ASSERT_TRUE(WaitFor("Homing4", 20, 0.2f));
    const std::string ammo = test::Pilot::HudLine("Sec Ammo: ");
    Health* hull = second->GetComponent<Health>();
    ASSERT_NE(hull, nullptr);
    pilot->PressFireSecondary();
    Frames(10);
    EXPECT_NE(test::Pilot::HudLine("Sec Ammo: "), ammo) << "a missile away";
    for (int i = 0; i < 72 * 8 && hull->health == hull->fullHealth; ++i) {
        pilot->Hold(0);
        NextFrame();
    }
    EXPECT_LT(hull->health, hull->fullHealth) << "the missile found its target";
    ASSERT_TRUE(WaitFor("WarpToHyper", 40));
    ASSERT_TRUE(pilot->AlignAndWarp(90));

    // The hyper gate, shut: only the warp home leads on.
    ASSERT_TRUE(Arrive(m, 4));
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    ASSERT_TRUE(WaitFor("WarpHome", 30));
    ASSERT_TRUE(pilot->AlignAndWarp(90));

    // Home: into hangar 1 as its doors open. Completing unlocks mission 1, with no results dialog.
    ASSERT_TRUE(Arrive(m, 6));
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 20));
    ASSERT_TRUE(WaitFor("Docked", 10));
    EXPECT_EQ(*Config::highestMission, 1);
    if (MissionWin* win = WinDialog()) {
        EXPECT_EQ(win->begun, 0);
    }
    int completes = 0;
    for (const plat::AnalyticsEvent& e : plat::AnalyticsSink::Recorded()) completes += e.name == "tutorial_complete";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Base", "In Warp", "Deep Space", "In Warp", "Hyper Gate",
                                                "In Warp", "Base"}));
    std::printf("[ tutorial ] done at %.0f s of play\n", double(plat::Time::time));
    ExpectNoErrors();
}

}  // namespace
