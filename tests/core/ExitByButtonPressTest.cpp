/*
 * Drives the hold-to-leave component with simulated key and headset input and checks when it
 * starts a return to the menu. Each test sets up Config, makes a named scene active, then adds the
 * component and reads the outcome from its flags, the timer image and counts of log entries. The
 * scene name and the multiplayer flag change what a hold or a return does, so both are in place
 * before the component is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "flight/ExitByButtonPress.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRHands.h"
#include "platform/ui/Image.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

using plat::KeyCode;

class ExitByButtonPressTest : public test::StartupTest {
protected:
    // A mission-like scene to stand in.
    void EnterScene(const std::string& name) { world().SetActiveScene(world().CreateScene(name)); }
    // Generic pad defaults put Menu on joystick button 10.
    void HoldMenu(bool held) { plat::InputSystem::Current().SetKey(KeyCode::JoystickButton10, held); }
};

TEST_F(ExitByButtonPressTest, HoldingMenuForASecondReturnsOnce) {
    Config::Init();
    EnterScene("Stage");
    plat::GameObject* ship = plat::GameObject::Create("Ship");
    auto* exit = ship->AddComponent<ExitByButtonPress>();
    plat::GameObject* timer = plat::GameObject::Create("Timer");
    exit->menuTimer = timer->AddComponent<plat::Image>();
    // Both outlive the menu load that the return starts.
    plat::DontDestroyOnLoad(ship);
    plat::DontDestroyOnLoad(timer);

    HoldMenu(true);
    // Just short of the one-second hold: the fill follows the held time, so 0.9 s shows as about
    // 0.9, give or take a frame or two.
    Seconds(0.9f);
    EXPECT_TRUE(exit->returningToMenu);
    EXPECT_NEAR(exit->menuTimer->fillAmount(), 0.9f, 0.03f);
    // Letting go early drops the progress within one frame, so the next hold counts from zero
    // again.
    HoldMenu(false);
    Frames(1);
    EXPECT_FALSE(exit->returningToMenu);
    EXPECT_EQ(exit->menuTimer->fillAmount(), 0);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);

    HoldMenu(true);
    Seconds(1.05f);
    EXPECT_TRUE(exit->loadingMenu);
    EXPECT_EQ(exit->menuTimer->fillAmount(), 1);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
    HoldMenu(false);
    Frames(2);
    HoldMenu(true);
    // Twice the hold time, so a component that had started over would have logged a second return.
    Seconds(2);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1) << "further presses are ignored";
}

TEST_F(ExitByButtonPressTest, MenuAndIntroIgnoreTheHoldButNotTheStartGesture) {
    Config::Init();
    for (const char* scene : {"Menu2021", "Intro"}) {
        EnterScene(scene);
        // The exit of the first pass stays alive when the next scene becomes active, which is why
        // the gesture below is answered twice.
        auto* exit = plat::GameObject::Create("Ship")->AddComponent<ExitByButtonPress>();
        HoldMenu(true);
        Seconds(1.5f);
        HoldMenu(false);
        Frames(1);
        EXPECT_FALSE(exit->returningToMenu) << scene;
    }
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 0);

    auto& headset = plat::Headset::Get();
    headset.SimulateHeadset(true);
    headset.SetActiveController(plat::XRController::Hands);
    // The gesture is set as pending input and takes effect with the next frame.
    plat::XRHands::Pending(plat::XRHandedness::Left).menuGesture = true;
    Frames(1);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 2) << "both exits, at once";
}

TEST_F(ExitByButtonPressTest, InAMatchTheExitKillsTheOwnShipOrLeaves) {
    Config::Init();
    EnterScene("Arena");
    MultiplayerSceneManager::inMultiplayer = true;
    plat::GameObject* pilot = plat::GameObject::Create("Pilot");
    pilot->AddComponent<Enemy>()->netId = 7;
    plat::GameObject* ship = plat::GameObject::Create("Ship");
    ship->transform()->SetParent(pilot->transform());
    auto* health = ship->AddComponent<Health>();
    ship->AddComponent<ExitByButtonPress>()->ReturnToMenu();
    // The damage is not clamped at zero: 100 - 99999 leaves -99899, and the full 99999 is booked
    // to the player's team.
    EXPECT_EQ(health->health, 100 - 99999);
    EXPECT_EQ(health->damagePerTeam[size_t(Team::Player)], 99999);

    plat::GameObject::Create("Spectator")->AddComponent<ExitByButtonPress>()->ReturnToMenu();
    EXPECT_TRUE(log.Contains("MultiplayerUtils.ReturnToMenu"));
    // One return in total, so killing the ship above logged none of its own.
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
}

}  // namespace
