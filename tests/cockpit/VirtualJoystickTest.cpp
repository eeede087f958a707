// The virtual stick and throttle: grabbing by grip and by curled fingers, the lever's turn and
// slide written into the scheme's bindings the ship reads, the trigger or pinch firing, and the
// grab surviving a short loss of tracking.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cockpit/controls/VirtualJoystickGrabber.h"
#include "cockpit/controls/VirtualJoystickLever.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/Haptics.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRHands.h"
#include "platform/input/XRInputDevices.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using Lever = VirtualJoystickLever;

// Each test puts its input in place first, a grabber's transform or a device or hand state, and
// then runs a frame before it checks the levers or the axes. The grabbers are not children of the
// ship, but the ship stays at the origin, so their world positions can be read as positions in the
// lever's own space.
class VirtualJoystickTest : public test::StartupTest {
protected:
    // A ship with a stick for the right hand and a throttle for the left, both levers at the
    // origin facing +z, their grab points 0.1 above; each hand's grabber starts on its grab point.
    void SetUp() override {
        NewWorld();
        Headset::Get().SimulateHeadset(true);
        InputSystem::Current().SetJoystickNames({});
        NextFrame();
        Config::Init();
        // Set after Init, so nothing Init selects can replace the virtual controls.
        Config::SetController(Config::ControllerType::Virtual);
        ship = GameObject::Create("Ship");
        ship->AddComponent<Enemy>()->team = Team::Player;
        haptics = ship->AddComponent<Haptics>();
        weapons = ship->AddComponent<WeaponSystem>();
        stick = MakeLever("Stick", 1);
        throttle = MakeLever("Throttle", 0);
        // The index is the hand number that MakeLever gets as well: 1 is the right hand with the
        // stick, 0 the left with the throttle.
        for (int h : {0, 1}) {
            auto* g = GameObject::Create(h ? "Right Grabber" : "Left Grabber");
            g->transform()->set_position({0, 0.1f, 0});
            g->AddComponent<VirtualJoystickGrabber>()->hand = h;
            (h ? rightGrabber : leftGrabber) = g->transform();
        }
        right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
        left = XRInputDevices::ConnectTouchController(XRHandedness::Left);
        NextFrame();
        // The primary gun goes on hard point 1 and the launcher on hard point 2. Their pulse is
        // ten times as long as the lever's 0.1, so the firing test can still find it active after
        // its few frames.
        for (bool primary : {true, false}) {
            auto* go = GameObject::Create(primary ? "Gun" : "Launcher");
            go->transform()->SetParent(ship->transform(), false);
            auto* w = go->AddComponent<Weapon>();
            w->team = Team::Player;
            w->primary = primary;
            w->fireRate = 1000;
            auto pulse = std::make_shared<Haptics::SimpleHapticEffect>();
            pulse->time = 1;
            w->hapticEffect = pulse;
            (primary ? weapons->hardPoint1weapons : weapons->hardPoint2weapons).push_back(Ref<Weapon>(w));
        }
        NextFrame();
    }
    // The grab point and the rotation point are siblings under the lever object. Turning or
    // sliding the drawn lever therefore leaves the grab point where it is, and a test can grab
    // again at the same place after the lever has moved.
    Lever* MakeLever(const char* name, int hand) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(ship->transform(), false);
        auto* point = GameObject::Create("Grab Point");
        point->transform()->SetParent(go->transform(), false);
        point->transform()->set_localPosition({0, 0.1f, 0});
        auto* turn = GameObject::Create("Rotation Point");
        turn->transform()->SetParent(go->transform(), false);
        auto* lever = go->AddComponent<Lever>();
        lever->hand = hand;
        lever->grabPoint = Ref<Transform>(point->transform());
        lever->joystickRotationPoint = Ref<Transform>(turn->transform());
        auto pulse = std::make_shared<Haptics::SimpleHapticEffect>();
        pulse->time = 0.1f;
        lever->hapticEffect = pulse;
        return lever;
    }
    // GetAxis hands back the raw value and its multiplier separately, and the tests compare the
    // product. A missing axis fails the test here but does not stop it.
    static float Axis(ShipControl c) {
        float raw = 0, mul = 0;
        EXPECT_TRUE(Config::GetAxis(c, raw, mul));
        return raw * mul;
    }
    // Runs the frame itself, so a caller can check the grab on the next line.
    void Grip(XRInputDevice d, bool on) {
        XRInputDevices::SetFeatureValue(d, "Grip", on ? 1.0f : 0.0f);
        NextFrame();
    }
    // The three joints of the middle finger turned by `each` degrees about z (a curl of -3 x).
    static void Curl(XRHandedness h, float each, bool tracked = true) {
        // This changes the pending hand and runs no frame, unlike Grip. The caller must run one
        // before the levers or XRHands::Get are checked.
        XRHand& hand = XRHands::Pending(h);
        hand.isTracked = tracked;
        hand.confidence = XRTrackingConfidence::High;
        for (const char* b : {"Hand_Middle1", "Hand_Middle2", "Hand_Middle3"})
            hand.SetBone(b, Pose{Vector3::zero(), Quaternion::Euler(0, 0, each)});
    }

    GameObject* ship = nullptr;
    Haptics* haptics = nullptr;
    WeaponSystem* weapons = nullptr;
    Lever* stick = nullptr;
    Lever* throttle = nullptr;
    Transform* rightGrabber = nullptr;
    Transform* leftGrabber = nullptr;
    XRInputDevice right, left;
};

// The grab begins with the grabber unturned, so the absolute rotation set for each case is also
// the hand's turn since the grab. The grip stays closed through the whole table, and each case
// replaces the turn of the one before.
TEST_F(VirtualJoystickTest, TheGrippedStickTurnsIntoPitchYawAndRollThatTheShipReads) {
    Grip(right, true);
    ASSERT_TRUE(stick->joystickGrabbed);
    EXPECT_EQ(haptics->ActiveEffects(XRController::RTouch).size(), 1u) << "the grab pulses the stick hand";
    struct Case {
        Vector3 turn;  // the hand's turn, degrees, about the lever's axes
        ShipControl control;
        float value;
        Vector3 look;  // the lever's own turn as drawn
    };
    // Full deflection comes at 30 degrees: 15 gives 0.5, while 45 is held at 1 and drawn at 30.
    // Yaw takes the turn about z with its sign reversed, so 10 degrees gives -1/3. Roll follows
    // the turn about y with its sign kept.
    const Case cases[] = {
        {{15, 0, 0}, ShipControl::Pitch, 0.5f, {15, 0, 0}},
        {{45, 0, 0}, ShipControl::Pitch, 1, {30, 0, 0}},
        {{0, 0, 10}, ShipControl::Yaw, -1.0f / 3, {0, 0, 10}},
        {{0, -15, 0}, ShipControl::Roll, -0.5f, {0, -15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShipControlData::Mnemonic(c.control));
        rightGrabber->set_rotation(Quaternion::Euler(c.turn));
        NextFrame();
        EXPECT_NEAR(Axis(c.control), c.value, 1e-4f);
        // Comparing the up directions measures the lever's tilt. A turn about y leaves up
        // unchanged, so the roll case checks that twisting the hand does not tip the lever over.
        const Vector3 shown = stick->joystickRotationPoint->localRotation() * Vector3::up();
        EXPECT_LT(Vector3::Angle(shown, Quaternion::Euler(c.look) * Vector3::up()), 0.1f);
    }
    Grip(right, false);
    EXPECT_FALSE(stick->joystickGrabbed);
    // The last case left roll at -0.5, so a zero here can only come from the release.
    EXPECT_EQ(Axis(ShipControl::Roll), 0) << "the stick springs back on release";
    EXPECT_EQ(stick->joystickRotationPoint->localRotation(), Quaternion::identity());
}

// A slide of 0.1 forward gives half speed and moves the drawn lever by the same 0.1. Unlike the
// stick, the throttle keeps both its value and its place when the hand opens.
TEST_F(VirtualJoystickTest, TheThrottleSlidesForSpeedAndStaysWhereItIsLeft) {
    Grip(left, true);
    ASSERT_TRUE(throttle->joystickGrabbed);
    leftGrabber->set_position({0, 0.1f, 0.1f});
    NextFrame();
    EXPECT_NEAR(Axis(ShipControl::Speed), 0.5f, 1e-4f);
    EXPECT_NEAR(throttle->joystickRotationPoint->localPosition().z, 0.1f, 1e-4f);
    Grip(left, false);
    EXPECT_NEAR(Axis(ShipControl::Speed), 0.5f, 1e-4f);
    EXPECT_NEAR(throttle->joystickRotationPoint->localPosition().z, 0.1f, 1e-4f);

    // The open hand goes back to the grab point before it closes again, as a grab has to start
    // there. The pull to -0.3 ends below zero whether it is counted from the origin or from the
    // lever's place at 0.1, so the speed must stop at 0.
    leftGrabber->set_position({0, 0.1f, 0});
    Grip(left, true);
    leftGrabber->set_position({0, 0.1f, -0.3f});
    NextFrame();
    EXPECT_EQ(Axis(ShipControl::Speed), 0) << "behind the lever";
    EXPECT_EQ(throttle->joystickRotationPoint->localPosition().z, 0);
}

TEST_F(VirtualJoystickTest, AGrabStartsOnlyNearTheGrabPointAndOnlyAsTheHandCloses) {
    // This is 0.25 above the grab point at 0.1, out of reach for a grab.
    rightGrabber->set_position({0, 0.35f, 0});
    Grip(right, true);
    EXPECT_FALSE(stick->joystickGrabbed);
    rightGrabber->set_position({0, 0.1f, 0});
    NextFrame();
    EXPECT_FALSE(stick->joystickGrabbed) << "the closed hand moved onto the lever";
    // Opening and closing again on the spot gives the lever a fresh closing of the hand, which is
    // what starts a grab.
    Grip(right, false);
    Grip(right, true);
    EXPECT_TRUE(stick->joystickGrabbed);
}

TEST_F(VirtualJoystickTest, TheStickHandsTriggerFiresEveryFrameTheThrottlesOnce) {
    Grip(right, true);
    Grip(left, true);
    // Counted after both grips, so the grab pulses are already included and only firing can raise
    // the number.
    const size_t gunPulses0 = haptics->ActiveEffects(XRController::RTouch).size();
    XRInputDevices::SetFeatureValue(right, "Trigger", 1.0f);
    XRInputDevices::SetFeatureValue(left, "Trigger", 1.0f);
    // A shot is counted when lastFireTime differs from the value of the frame before. The triggers
    // stay pulled through all four frames, so the gun has to add one each time and the launcher
    // only one in total.
    double lastGun = -1, lastLauncher = -1;
    int gunShots = 0, launcherShots = 0;
    for (int i = 0; i < 4; ++i) {
        // Re-armed at once, so every call to fire shows.
        weapons->hardPoint1weapons[0]->ready = true;
        weapons->hardPoint2weapons[0]->ready = true;
        NextFrame();
        const double g = weapons->hardPoint1weapons[0]->lastFireTime;
        const double l = weapons->hardPoint2weapons[0]->lastFireTime;
        gunShots += g != lastGun;
        launcherShots += l != lastLauncher;
        lastGun = g;
        lastLauncher = l;
    }
    EXPECT_EQ(gunShots, 4);
    EXPECT_EQ(launcherShots, 1);
    EXPECT_GT(haptics->ActiveEffects(XRController::RTouch).size(), gunPulses0) << "guns fired with vibration";
    EXPECT_EQ(stick->triggerIsPulled, Lever::TriggerState::Down);
}

TEST_F(VirtualJoystickTest, CurledFingersGrabAPinchFiresAndTheGrabOutlastsAShortLossOfTracking) {
    Curl(XRHandedness::Right, -70);  // a curl of 210 degrees, beyond the 180 that grabs
    NextFrame();
    ASSERT_TRUE(stick->joystickGrabbed);
    XRHands::Pending(XRHandedness::Right).pinching[size_t(XRFinger::Index)] = true;
    NextFrame();
    EXPECT_NE(stick->triggerIsPulled, Lever::TriggerState::Off);
    XRHands::Pending(XRHandedness::Right).pinching[size_t(XRFinger::Index)] = false;
    NextFrame();

    // The fingers stay curled and only the tracking flag drops, so the loss of tracking alone
    // decides whether the grab holds.
    Curl(XRHandedness::Right, -70, false);
    Seconds(0.2f);
    EXPECT_TRUE(stick->joystickGrabbed) << "0.2 s without tracking";
    // One tracked frame separates the two losses, so the 0.3 s below is a single unbroken gap and
    // not the end of the first. The grab's grace period lies between 0.2 and 0.3 s.
    Curl(XRHandedness::Right, -70);
    NextFrame();
    Curl(XRHandedness::Right, -70, false);
    Seconds(0.3f);
    EXPECT_FALSE(stick->joystickGrabbed) << "0.3 s without tracking";

    Curl(XRHandedness::Right, -50);  // 150: not enough
    Frames(2);
    EXPECT_FALSE(stick->joystickGrabbed);
    EXPECT_NEAR(Lever::GetFingerCurl(XRHands::Get(XRHandedness::Right), XRFinger::Middle), 150, 1e-3f);
    // Curl sets bones for the middle finger alone, so the ring finger has nothing to measure and
    // reads 0.
    EXPECT_EQ(Lever::GetFingerCurl(XRHands::Get(XRHandedness::Right), XRFinger::Ring), 0) << "no bones";
}

}  // namespace
