// The cockpit in the flight test scene as the game loads it: an enemy fighter dead ahead is
// picked by the pilot's gaze (the flat-screen camera) while Select Target is held, and locked;
// the radar, the target monitor, the gauges and the text HUD show it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/AI_Firing.h"
#include "ai/AI_PickTarget.h"
#include "ai/AI_Steering.h"
#include "cockpit/displays/Dial.h"
#include "cockpit/displays/Dials.h"
#include "cockpit/displays/HudScript.h"
#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/displays/TargetMonitor.h"
#include "cockpit/radar/radar.h"
#include "core/Config.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

class CockpitE2ETest : public test::StartupTest {
protected:
    ~CockpitE2ETest() override { InputState::ReleaseAll(); }
    template <class T>
    T* Under(GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
};

TEST_F(CockpitE2ETest, TheGazeLocksAnEnemyAheadAndTheInstrumentsShowIt) {
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* gazer = Under<TargetByGazing>(ship, "PilotSeat/Rig/Head/Gaze");
    auto* ws = ship->GetComponent<WeaponSystem>();
    ASSERT_NE(gazer, nullptr);
    ASSERT_EQ(ws->targetGazer.get(), gazer);
    ASSERT_NE(radar::instance, nullptr);
    // A guided launcher: the lock is what it fires on.
    ASSERT_NE(ws->GetSecondary(), nullptr);
    ws->GetSecondary()->guided = true;

    const Vector3 eye = gazer->transform()->position();
    GameObject* fighter = Instantiate("Fighter", eye + Vector3{0, 0, 600}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(fighter, nullptr);
    // It holds still, so the ranges below stay where it was put.
    fighter->GetComponent<AI_Steering>()->set_enabled(false);
    fighter->GetComponent<AI_Firing>()->set_enabled(false);
    fighter->GetComponent<AI_PickTarget>()->set_enabled(false);
    auto* tracked = fighter->GetComponent<radarTracked>();
    ASSERT_NE(tracked, nullptr);

    // Hold Select Target (pad button 1) until the fighter is chosen, then let go and look on.
    InputState::SetKey(Config::JoystickButton(0, 1), true);
    Frames(3);
    EXPECT_TRUE(gazer->SelectingTarget());
    EXPECT_EQ(gazer->Target(), tracked);
    InputState::SetKey(Config::JoystickButton(0, 1), false);
    Seconds(1);
    EXPECT_FALSE(gazer->SelectingTarget());
    ASSERT_TRUE(gazer->isLocked);
    EXPECT_EQ(ws->target.get(), fighter);

    // The radar: the target's blip is on screen with the held-lock frame of its strip.
    const radar::BlipInfo* blip = nullptr;
    for (auto& b : radar::instance->Blips())
        if (b.tracked.get() == tracked) blip = &b;
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(tracked->iconState, radarTracked::IconState::Locking);
    EXPECT_TRUE(blip->rend->enabled());
    EXPECT_FLOAT_EQ(blip->rend->sharedMaterial()->mainTextureOffset().x, 0.875f);
    EXPECT_NEAR(blip->blipTranform->localPosition().z, 600, 2);

    // The target monitor names it and gives its range.
    auto* monitor = Under<TargetMonitor>(ship, "Instruments/TargetMonitor");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->targetName(), "SCOUT");
    EXPECT_EQ(monitor->target->plainText(), "TARGET:\nSCOUT");
    const std::string range = monitor->range->text();
    ASSERT_FALSE(range.empty());
    EXPECT_EQ(range.back(), 'm');
    EXPECT_NEAR(std::stof(range), 600, 3);

    // The gauges: the target dial full (the fighter is unhurt) with the fighter's colour and
    // its distance; the text HUD reads the lock.
    auto* dials = Under<Dials>(ship, "Instruments/Gauges");
    ASSERT_NE(dials, nullptr);
    ASSERT_TRUE(dials->ready());
    ASSERT_TRUE(dials->target);
    EXPECT_FLOAT_EQ(dials->target->dial->fillAmount(), 1);
    EXPECT_EQ(dials->target->dial->color, tracked->blipColor);
    EXPECT_NEAR(std::stof(dials->target->text->text()), 600, 3);
    auto* hud = Under<Text>(ship, "FlatScreenHud/Hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->text().find("\nLock: LOCKED 100%"), std::string::npos) << hud->text();
    // On the flat screen the HUD is a screen overlay; the reticle draws over what it sits on.
    EXPECT_EQ(Under<Canvas>(ship, "FlatScreenHud")->renderMode, RenderMode::ScreenSpaceOverlay);
    auto* ring = Under<Image>(ship, "Instruments/Reticle/Ring");
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->material, nullptr);
    EXPECT_EQ(ring->material->GetFloat(Graphic::kDepthTestProperty), float(DepthCompare::Always));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

}  // namespace

// A failed mission tells the player why on the shipped ship: the panel comes up with the reason
// in the cockpit, then the view greys and the game goes back to the menu.
TEST_F(CockpitE2ETest, AFailedMissionShowsItsReasonInTheCockpit) {
    Headset::Get().SimulateHeadset(false);
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    Transform* failed = ship->transform()->Find("MissionFailed");
    ASSERT_NE(failed, nullptr);
    GameObject* panel = failed->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    ship->GetComponent<PlayerMovement>()->OnMissionFailed("A bomber escaped");
    Frames(2);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Under<Text>(ship, "MissionFailed/Reason")->text(), "A bomber escaped");
    EXPECT_EQ(Under<Text>(ship, "MissionFailed/Title")->text(), "Mission Failed");
}
