// Survival from the menu to a leaderboard entry, headless on the game's own scenes: the menu's
// Survival button starts the mode; in each of two fights the test pilot shoots down what the
// fight brought in, flies back to where it came in and then, on the pad's controls, turns onto
// the warp destination, goes into cruise and presses the Warp tab's button on the nav computer
// once the tab allows it. Back in the menu the survival table lists the level reached. (From the
// third fight on the pilot does not win on every seed, so the run stops after two.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/GenericPad.h"
#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/drives/EngineState.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/survival/Endless.h"
#include "support/MissionTestSupport.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/WarpPanel.h"
#include "platform/input/InputState.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Table.h"
#include "platform/xr/Headset.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

using plat::InputState;
using plat::Vector3;
using Tab = NavCompController::ActiveTab;

namespace {

constexpr float kFrame = 1.0f / 72;
constexpr float kRadToDeg = 57.2957795f;

const char* const kChecklist = "Warp Drive: \nSpace-Time Curvature:\nAlignment:\nObstructions:\nReal Space Speed:";

class SurvivalE2ETest : public test::MissionsTest {
protected:
    SurvivalE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        // Each scene built within its first frame: with the clock-sliced build the frame a fight
        // starts on, and so how it goes, changed from run to run.
        plat::SceneManager::SetBuildTimeSlice(1e6);
        plat::PlatformServices::Get().SetUserName("Wren");
        // The warp directions and the fights' positions are drawn: the same every run.
        plat::Random::InitState(22);
        NextFrame();
    }
    ~SurvivalE2ETest() override { InputState::ReleaseAll(); }

    void EnterMenu() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
    }
    static void Stick(float yaw, float pitch, float throttle = 0) { test::GenericPad::Stick(yaw, pitch, throttle); }
    void PressCruise() {
        test::GenericPad::PressCruise([this](int n) { Frames(n); });
    }

    // The ship of this scene, its drive and engine, and the Warp tab shown by a click on its tab
    // button.
    void BoardAndShowWarpTab() {
        ship = PlayerSingleton::player.get().get();
        ASSERT_NE(ship, nullptr);
        drive = ship->GetComponent<WarpDrive>();
        engine = ship->GetComponent<Engine>();
        auto* screen = ship->GetComponentInChildren<NavCompController>(true);
        ASSERT_TRUE(drive && engine && screen);
        ASSERT_EQ(screen->tabMap.count(Tab::Warp), 1u);
        plat::Button* tabButton = screen->tabMap[Tab::Warp]->button.get();
        ASSERT_NE(tabButton, nullptr);
        auto* rt = tabButton->GetComponent<plat::RectTransform>();
        ASSERT_TRUE(ui->ClickAt(rt, rt->rect().center()));
        panel = dynamic_cast<WarpPanel*>(screen->activePanel.get());
        ASSERT_NE(panel, nullptr) << "the Warp tab is not shown";
        ASSERT_NE(panel->warpButton.get(), nullptr);
    }
    std::string Left() const { return panel->mainDataText->text(); }
    std::string Right() const { return panel->rightJustifiedText->text(); }
    bool ButtonOn() const { return panel->warpButton->interactable; }
    // Degrees between the nose and the warp destination.
    float OffDestination() const {
        return std::acos(std::clamp(Vector3::Dot(ship->transform()->forward(), drive->destination), -1.0f, 1.0f)) *
               kRadToDeg;
    }

    // Turns the nose onto the destination, with the throttle held open, and lets go of the stick.
    bool Align() {
        for (float t = 0; t < 20; t += kFrame) {
            const Vector3 d = ship->transform()->InverseTransformDirection(drive->destination);
            if (OffDestination() < 0.5f) {
                Stick(0, 0);
                Frames(2);
                return OffDestination() < 1;
            }
            // Hard over while far off, easing in; small deflections fall in the dead zone.
            Stick(std::clamp(std::atan2(d.x, d.z) * 30, -1.0f, 1.0f),
                  std::clamp(-std::atan2(d.y, d.z) * 30, -1.0f, 1.0f));
            Frames(1);
        }
        Stick(0, 0);
        return false;
    }

    // Cruises on, up to `seconds`, until the warp button can be pressed (a destination through
    // the rocks is clear only past them); notes whether the tab said "Insufficient" (cruising,
    // not yet fast enough) meanwhile.
    bool WaitForButton(float seconds, bool& sawCruiseTooSlow) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (ButtonOn()) return true;
            sawCruiseTooSlow |= Right().ends_with("\n<color=red>Insufficient</color>");
            Frames(1);
        }
        return ButtonOn();
    }

    std::unique_ptr<test::UiDriver> ui;
    plat::GameObject* ship = nullptr;
    WarpDrive* drive = nullptr;
    Engine* engine = nullptr;
    WarpPanel* panel = nullptr;
};

TEST_F(SurvivalE2ETest, FromTheMenuThroughTwoFightsToTheTable) {
    Config::SetDifficulty(1);
    EnterMenu();
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Survival"));
    ASSERT_TRUE(WaitForScene("In Warp"));
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(WaitForScene(Endless::SceneFor(c - 1), 600));
        Seconds(0.2f);  // the nav computer builds its tabs
        ASSERT_EQ(registry().CurrentStage()->id, 2 * c - 1);
        ASSERT_NO_FATAL_FAILURE(BoardAndShowWarpTab());
        Seconds(0.6f);
        // The fight is on: the drive is jammed and there is nowhere to go yet.
        EXPECT_EQ(drive->state, EngineState::Jammed);
        EXPECT_EQ(Left(), "Warp Drive: \n<color=red>No warp destination</color>");
        EXPECT_EQ(Right(), "<color=red>Jammed</color>");
        EXPECT_FALSE(ButtonOn());

        {
            // Shot down on the pad's controls, then back to where the warp brought the ship in,
            // clear of the rocks, to line up on the way out from there.
            const Vector3 arrival = ship->transform()->position();
            test::Pilot pilot(world());
            ASSERT_TRUE(pilot.FightAll(240)) << "the pilot lost fight " << c;
            ASSERT_TRUE(pilot.FlyTo(arrival, 150, 120));
            pilot.HoldSpeed(1, 0);
        }
        EXPECT_EQ(drive->state, EngineState::Ready);
        ASSERT_TRUE(drive->destinationCheck);
        Seconds(1.1f);
        if (OffDestination() > WarpDrive::maxAlignmentToDestination + 1) {  // so in both with this seed
            EXPECT_EQ(Left(), kChecklist);
            EXPECT_EQ(Right(), "Ready\nFlat\n<color=red>Turn ship to face destination</color>\n"
                               "<color=red>Align to target first</color>\n"
                               "<color=red>Insufficient - Activate Cruise Mode</color>");
            EXPECT_FALSE(ButtonOn());
        }
        // Aligned at full speed is not enough: the speed needs cruise.
        ASSERT_TRUE(Align()) << OffDestination() << " degrees off the destination";
        Seconds(1.1f);
        EXPECT_EQ(Left(), kChecklist);
        EXPECT_EQ(Right(), "Ready\nFlat\nWithin Tolerance\nClear\n<color=red>Insufficient - Activate Cruise Mode</color>");
        EXPECT_FALSE(ButtonOn());

        PressCruise();
        ASSERT_EQ(engine->State(), EngineState::Charging);
        bool sawCruiseTooSlow = false;
        ASSERT_TRUE(WaitForButton(25, sawCruiseTooSlow)) << Right();
        EXPECT_TRUE(sawCruiseTooSlow);
        EXPECT_EQ(engine->State(), EngineState::Cruise);
        EXPECT_GT(engine->speed, WarpDrive::minSpeed);
        EXPECT_LT(OffDestination(), WarpDrive::maxAlignmentToDestination);
        EXPECT_EQ(Right(), "Ready\nFlat\nWithin Tolerance\nClear\nSufficient");

        auto* button = panel->warpButton->GetComponent<plat::RectTransform>();
        ASSERT_TRUE(ui->ClickAt(button, button->rect().center()));
        ASSERT_TRUE(WaitForScene("In Warp"));
    }
    ASSERT_TRUE(WaitForScene(Endless::SceneFor(2), 600));
    EXPECT_EQ(registry().CurrentStage()->id, 5);

    EnterMenu();
    Seconds(0.6f);
    Frames(2);
    auto* table = ui->Get<plat::Table>("Menu Canvas/Missions/Survival Table/Table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(table->rows()[0].cells, (std::vector<std::string>{"Wren", "2"}));
    EXPECT_EQ(ui->TextOf("Menu Canvas/Missions/Survival Table/Difficulty"), "Easy");
    // The friends toggle asks again: the rows go until the answer, which still has the player.
    ASSERT_TRUE(ui->Click("Menu Canvas/Missions/Survival Table/Friends"));
    EXPECT_TRUE(table->rows().empty());
    Frames(1);
    ASSERT_EQ(table->rows().size(), 1u);
    EXPECT_EQ(table->rows()[0].cells[1], "2");
    EXPECT_FALSE(log.Contains("OnTogglePressed"));
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace
