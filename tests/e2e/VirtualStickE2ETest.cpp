// The shipped cockpit in the virtual-stick scheme: the right hand's controller grips the stick
// where the hand rests, and turning the hand pitches the ship; the left hand's throttle speeds it
// up; the stick's trigger fires the guns.
#include <gtest/gtest.h>

#include "cockpit/controls/VirtualJoystickLever.h"
#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/Engine.h"
#include "flight/weapons/Weapon.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRInputDevices.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"

using namespace plat;

namespace {

// Flies the cockpit through simulated devices alone: the headset, the control scheme and both
// touch controllers are in place before the scene loads, then grip, hand poses and trigger are set
// in turn. The effects are read back from the ship's engine, heading and gun.
class VirtualStickE2ETest : public test::MissionsTest {};

TEST_F(VirtualStickE2ETest, TheShippedStickAndThrottleFlyAndFireTheShip) {
    NewWorld();
    Headset::Get().SimulateHeadset(true);
    InputSystem::Current().SetJoystickNames({});
    NextFrame();
    Config::Init();
    Config::SetController(Config::ControllerType::Virtual);
    const XRInputDevice right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    const XRInputDevice left = XRInputDevices::ConnectTouchController(XRHandedness::Left);
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Frames(10);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    Transform* stickObj = ship->transform()->Find("Cockpit/Virtual Stick/Right Joystick");
    ASSERT_NE(stickObj, nullptr);
    EXPECT_TRUE(stickObj->gameObject()->activeInHierarchy()) << "the stick in the right hand";
    EXPECT_FALSE(ship->transform()->Find("Cockpit/Virtual Stick/Fixed Stick")->gameObject()->activeSelf());
    EXPECT_FALSE(ship->transform()->Find("Cockpit/Virtual Stick/Left Joystick")->gameObject()->activeSelf());
    auto* stick = stickObj->gameObject()->GetComponent<VirtualJoystickLever>();
    auto* throttle =
        ship->transform()->Find("Cockpit/Virtual Stick/Left Throttle")->gameObject()->GetComponent<VirtualJoystickLever>();

    // Both grips close while the hands are still where the scene put them, so the grab itself is
    // tested at the rest pose. The hands may move only after this, since the later checks depend
    // on levers already held.
    XRInputDevices::SetFeatureValue(right, "Grip", 1.0f);
    XRInputDevices::SetFeatureValue(left, "Grip", 1.0f);
    Frames(2);
    ASSERT_TRUE(stick->joystickGrabbed) << "the resting right hand is on the stick";
    ASSERT_TRUE(throttle->joystickGrabbed);

    auto* engine = ship->GetComponent<Engine>();
    const float speed0 = engine->speed;
    Transform* leftHand = ship->transform()->Find("PilotSeat/Rig/Left Hand");
    Transform* rightHand = ship->transform()->Find("PilotSeat/Rig/Right Hand");
    ASSERT_NE(leftHand, nullptr);
    ASSERT_NE(rightHand, nullptr);
    // The offset is added to the hand's current position along the throttle's own forward, so the
    // push follows the lever whichever way the ship faces.
    leftHand->set_position(leftHand->position() + throttle->transform()->forward() * 0.2f);
    // The stick pulled back: the hand turned 15 degrees about the lever's x axis, its top towards
    // the pilot.
    const Vector3 up = ship->transform()->up();
    // Multiplying on the left turns the hand about the lever's axis in world space; on the right
    // it would turn about the hand's own axis.
    rightHand->set_rotation(Quaternion::AngleAxis(-15, stick->transform()->right()) * rightHand->rotation());
    Seconds(1.5f);

    EXPECT_GT(engine->speed, speed0 + 5) << "the throttle pushed forward";
    // The ship's up was saved before the turn, and its forward was then at right angles to it.
    // Pitching up by an angle makes this product its sine, so 0.05 asks for about 3 degrees.
    EXPECT_GT(Vector3::Dot(ship->transform()->forward(), up), 0.05f) << "the stick turned pitches the ship";

    Weapon* gun = nullptr;
    for (Weapon* w : ship->GetComponentsInChildren<Weapon>())
        if (w->primary && !gun) gun = w;
    ASSERT_NE(gun, nullptr);
    const double before = gun->lastFireTime;
    XRInputDevices::SetFeatureValue(right, "Trigger", 1.0f);
    Frames(10);
    EXPECT_GT(gun->lastFireTime, before) << "the stick's trigger fires the guns";
}

}  // namespace
