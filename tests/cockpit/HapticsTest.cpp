// The vibration mixer: which controller a pulse goes to, the strongest pulse driving each
// controller, a silent controller stopped once, and the pad's two motors; and the player's guns
// and hits sending their pulses.
#include <gtest/gtest.h>

#include <memory>

#include "flight/Haptics.h"
#include "cockpit/pointer/InputSelector.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/weapons/Weapon.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using Pulse = std::shared_ptr<Haptics::SimpleHapticEffect>;

Pulse Simple(float time, float amplitude, float frequency) {
    auto e = std::make_shared<Haptics::SimpleHapticEffect>();
    e->time = time;
    e->amplitude = amplitude;
    e->frequency = frequency;
    return e;
}

class HapticsTest : public test::StartupTest {
protected:
    // Flat screen with the generic pad: both fire controls on the pad.
    void UsePad() {
        Headset::Get().SimulateHeadset(false);
        InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        NextFrame();
        Config::Init();
    }
    Haptics* Mixer() {
        auto* h = GameObject::Create("Ship")->AddComponent<Haptics>();
        NextFrame();
        return h;
    }
    static Headset::Vibration Touch(XRController c) { return Headset::Get().vibration(c); }
};

TEST_F(HapticsTest, TheStrongestPulseDrivesEachHandAndASilentHandIsStoppedOnce) {
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    Config::Init();
    Config::motionControllers = Config::ControllerType::Virtual;
    Config::virtualPrimaryTriggerOnRight = true;
    Haptics* h = Mixer();

    h->AddHapticPulse(Haptics::Source::PrimaryWeapon, Simple(0.5f, 0.4f, 0.3f));
    h->AddHapticPulse(Haptics::Source::PrimaryWeapon, Simple(0.2f, 0.8f, 0.9f));
    h->AddHapticPulse(Haptics::Source::SecondaryWeapon, Simple(0.3f, 0.6f, 0));  // no frequency: silent
    h->AddHapticPulse(Haptics::Source::SecondaryWeapon, Simple(0, 1, 1));        // no length: ignored
    EXPECT_EQ(h->ActiveEffects(XRController::LTouch).size(), 1u);
    NextFrame();
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).amplitude, 0.8f);
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).frequency, 0.9f);
    EXPECT_FLOAT_EQ(Touch(XRController::LTouch).amplitude, 0);
    for (const auto& v : Headset::Get().RecentVibrations()) EXPECT_NE(v.controller, XRController::LTouch);

    Seconds(0.25f);  // the strong one has ended: the weak one takes over
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).amplitude, 0.4f);
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).frequency, 0.3f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).amplitude, 0);
    const long long calls = Headset::Get().vibrationCallCount();
    Seconds(0.2f);
    EXPECT_EQ(Headset::Get().vibrationCallCount(), calls);  // stopped once, then left alone

    // A hit shakes both hands with the same pulse.
    h->AddHapticPulse(Haptics::Source::Damage, Simple(0.1f, 0.7f, 0.5f));
    NextFrame();
    EXPECT_FLOAT_EQ(Touch(XRController::RTouch).amplitude, 0.7f);
    EXPECT_FLOAT_EQ(Touch(XRController::LTouch).amplitude, 0.7f);
}

// The mixer sits below the cockpit: it finds the scene's input selector through the hand base.
TEST_F(HapticsTest, AUiTouchPulsesTheHandThatCarriesTheUiRay) {
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    Config::Init();
    auto* selector = GameObject::Create("Selector")->AddComponent<InputSelector>();
    selector->set_enabled(false);  // the hand is set here, not chosen from the rig
    selector->rightHandActive = false;
    Haptics* h = Mixer();
    h->AddHapticPulse(Haptics::Source::ActiveInteractionHand, Simple(0.2f, 0.6f, 0.5f));
    EXPECT_EQ(h->ActiveEffects(XRController::LTouch).size(), 1u);
    EXPECT_TRUE(h->ActiveEffects(XRController::RTouch).empty());
    selector->rightHandActive = true;
    h->AddHapticPulse(Haptics::Source::ActiveInteractionHand, Simple(0.2f, 0.6f, 0.5f));
    EXPECT_EQ(h->ActiveEffects(XRController::RTouch).size(), 1u);
}

TEST_F(HapticsTest, OnThePadTheFrequencySharesTheStrengthBetweenTheMotorsForWhatIsLeftOfThePulse) {
    UsePad();
    Haptics* h = Mixer();
    h->AddHapticPulse(Haptics::Source::Damage, Simple(0.3f, 0.8f, 0.25f));
    ASSERT_EQ(h->ActiveEffects(XRController::Gamepad).size(), 2u);  // both fire controls are the pad's
    NextFrame();
    const InputSystem::Rumble r = InputSystem::Current().gamepadRumble();
    EXPECT_FLOAT_EQ(r.low, 0.6f);
    EXPECT_FLOAT_EQ(r.high, 0.2f);
    EXPECT_GT(r.seconds, 0.3f - 2.0f / 72);
    EXPECT_LE(r.seconds, 0.3f);
    EXPECT_EQ(Touch(XRController::RTouch).amplitude, 0);
    Seconds(0.4f);
    const InputSystem::Rumble stop = InputSystem::Current().gamepadRumble();
    EXPECT_EQ(stop.low, 0);
    EXPECT_EQ(stop.high, 0);
    Seconds(0.2f);
    EXPECT_EQ(InputSystem::Current().gamepadRumble().serial, stop.serial);  // stopped once
}

TEST_F(HapticsTest, ThePlayersGunsAndHitsPulseTheirControllers) {
    UsePad();
    auto* ship = GameObject::Create("PlayerShip");
    ship->AddComponent<Enemy>()->team = Team::Player;
    auto* haptics = ship->AddComponent<Haptics>();
    auto* health = ship->AddComponent<Health>();
    health->hapticEffect = Simple(0.3f, 1, 0.3f);
    health->minorHapticEffect = Simple(0.1f, 0.5f, 0.5f);
    health->damageForMajorHapticEffect = 3;
    auto* gun = GameObject::Create("Gun");
    gun->transform()->SetParent(ship->transform(), false);
    auto* weapon = gun->AddComponent<Weapon>();
    weapon->team = Team::Player;
    weapon->primary = true;
    weapon->fireRate = 100;
    weapon->hapticEffect = Simple(0.05f, 0.35f, 0.8f);
    NextFrame();
    const auto& pad = haptics->ActiveEffects(XRController::Gamepad);

    weapon->Fire(false);  // fired by the game itself, not by the player's trigger
    EXPECT_TRUE(pad.empty());
    Frames(2);
    weapon->Fire(true);
    ASSERT_EQ(pad.size(), 1u);
    EXPECT_EQ(pad[0].effect, weapon->hapticEffect);
    NextFrame();
    EXPECT_FLOAT_EQ(InputSystem::Current().gamepadRumble().high, 0.35f * 0.8f);
    Seconds(0.1f);
    ASSERT_TRUE(pad.empty());

    health->OnDamage(5, Team::Enemy, 0);  // heavy: once for each fire control's controller
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_EQ(pad[0].effect, health->hapticEffect);
    NextFrame();
    EXPECT_FLOAT_EQ(InputSystem::Current().gamepadRumble().low, 0.7f);
    Seconds(0.4f);
    health->OnDamage(2, Team::Enemy, 0);  // light
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_EQ(pad[0].effect, health->minorHapticEffect);
}

}  // namespace
