/*
 * Checks simulated XR devices and hands by writing input, stepping the world and reading it back.
 * Connections, disconnections, feature values and hand state written now show in reads only after
 * Frames(1), so every test follows the order write, step, read, and some read before the step to
 * pin the delay. Device tests go through XRInputDevice handles, while hand tests write to
 * XRHands::Pending and read from XRHands::Get.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/XRHands.h"
#include "platform/input/XRInputDevices.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

using C = XRDeviceCharacteristics;

class XRInputTest : public test::WorldTest {
protected:
    // Output list shared by the device queries below; each query replaces what the one before left
    // in it.
    std::vector<XRInputDevice> found;
};

TEST_F(XRInputTest, ControllersAreFoundByCharacteristicBits) {
    XRInputDevice right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    XRInputDevice left = XRInputDevices::ConnectTouchController(XRHandedness::Left);
    XRInputDevices::Connect("Headset", C::HeadMounted | C::TrackedDevice, {});
    EXPECT_FALSE(right.isValid()) << "a connection shows from the next frame";
    Frames(1);
    ASSERT_TRUE(right.isValid());
    // 612 is 512 + 64 + 32 + 4 and 356 is 256 + 64 + 32 + 4: the two controllers share three bits
    // and differ only in the one for the side. The four bits of 612 match the four names ToString
    // gives below.
    EXPECT_EQ(uint32_t(right.characteristics()), 612u);
    EXPECT_EQ(uint32_t(left.characteristics()), 356u);
    EXPECT_EQ(right.name(), "Simulated Touch Controller - Right");

    XRInputDevices::GetDevicesWithCharacteristics(C::Controller, found);
    // Vector equality also compares order, so this fixes the order of connection, right before
    // left.
    EXPECT_EQ(found, (std::vector<XRInputDevice>{right, left}));
    // A device must have all the bits asked for. The right controller has Controller but not Left,
    // so it drops out.
    XRInputDevices::GetDevicesWithCharacteristics(C::Left | C::Controller, found);
    EXPECT_EQ(found, (std::vector<XRInputDevice>{left}));
    // The list still held the left controller, so an empty result also shows that a query with no
    // match clears it.
    XRInputDevices::GetDevicesWithCharacteristics(C::HandTracking, found);
    EXPECT_TRUE(found.empty());
    XRInputDevices::GetDevices(found);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(ToString(right.characteristics()), "HeldInHand, TrackedDevice, Controller, Right");
    EXPECT_EQ(ToString(C::None), "None");
}

TEST_F(XRInputTest, FeatureValuesAreReadByNameAndType) {
    XRInputDevice right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    // Writes are accepted, and their name and type checked, before the device's first frame, when
    // its handle is not yet valid.
    EXPECT_TRUE(XRInputDevices::SetFeatureValue(right, "Trigger", 0.6f));
    EXPECT_TRUE(XRInputDevices::SetFeatureValue(right, "Primary2DAxis", Vector2{0.25f, -1}));
    EXPECT_TRUE(XRInputDevices::SetFeatureValue(right, "PrimaryButton", true));
    EXPECT_FALSE(XRInputDevices::SetFeatureValue(right, "MenuButton", true)) << "only the left has it";
    EXPECT_FALSE(XRInputDevices::SetFeatureValue(right, "Trigger", true)) << "trigger is a float";
    Frames(1);

    float trigger = 0;
    EXPECT_TRUE(right.TryGetFeatureValue("Trigger", trigger));
    EXPECT_FLOAT_EQ(trigger, 0.6f);
    Vector2 stick;
    EXPECT_TRUE(right.TryGetFeatureValue("Primary2DAxis", stick));
    EXPECT_FLOAT_EQ(stick.x, 0.25f);
    EXPECT_FLOAT_EQ(stick.y, -1);
    // The outputs start at the opposite of the expected result, so a read that wrongly writes or
    // wrongly skips writing shows up.
    bool pressed = false, menu = true;
    EXPECT_TRUE(right.TryGetFeatureValue("PrimaryButton", pressed));
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(right.TryGetFeatureValue("MenuButton", menu));
    EXPECT_TRUE(menu) << "a failed read leaves the output alone";
    EXPECT_FALSE(right.TryGetFeatureValue("primarybutton", pressed)) << "names are case-sensitive";

    std::vector<XRFeatureUsage> usages;
    ASSERT_TRUE(right.TryGetFeatureUsages(usages));
    bool sawStick = false;
    for (auto& u : usages) sawStick |= u.name == "Primary2DAxis" && u.type == XRFeatureType::Vector2;
    EXPECT_TRUE(sawStick);

    // A value moved now is seen next frame, by every reader alike.
    XRInputDevices::SetFeatureValue(right, "Trigger", 0.1f);
    // Without a frame in between, this read must still give the earlier 0.6.
    right.TryGetFeatureValue("Trigger", trigger);
    EXPECT_FLOAT_EQ(trigger, 0.6f);
    Frames(1);
    right.TryGetFeatureValue("Trigger", trigger);
    EXPECT_FLOAT_EQ(trigger, 0.1f);
}

TEST_F(XRInputTest, DisconnectedDeviceHandleReadsInvalid) {
    XRInputDevice right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    Frames(1);
    XRInputDevices::Disconnect(right);
    Frames(1);
    EXPECT_FALSE(right.isValid());
    EXPECT_TRUE(right.name().empty());
    EXPECT_EQ(right.characteristics(), C::None);
    float v = 0;
    EXPECT_FALSE(right.TryGetFeatureValue("Trigger", v));
    // The list starts with an entry so that the check for empty proves the failed call clears it,
    // unlike a failed value read, which leaves its output alone.
    std::vector<XRFeatureUsage> usages{{"x", XRFeatureType::Bool}};
    EXPECT_FALSE(right.TryGetFeatureUsages(usages));
    EXPECT_TRUE(usages.empty());
    EXPECT_FALSE(XRInputDevice().isValid());

    // Same side and same kind of device, but the old handle must not come back to life. Code that
    // holds a handle has to fetch a new one after a reconnect.
    XRInputDevice again = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    Frames(1);
    EXPECT_TRUE(again.isValid());
    EXPECT_FALSE(right.isValid()) << "a reconnected device is a new device";
}

TEST_F(XRInputTest, HandsShowInjectedTrackingPinchAndBones) {
    XRHand& pending = XRHands::Pending(XRHandedness::Left);
    pending.isTracked = true;
    pending.confidence = XRTrackingConfidence::High;
    pending.isPointerPoseValid = true;
    pending.pointerPose.position = {0, 1, 0.3f};
    pending.pinchStrength[size_t(XRFinger::Index)] = 0.9f;
    pending.pinching[size_t(XRFinger::Index)] = true;
    pending.SetBone("Hand_Middle1", Pose{{0, 0, 0.05f}, Quaternion::Euler(0, 0, -40)});
    // The pending state is already filled in, yet readers still see the hand as it was at the last
    // frame.
    EXPECT_FALSE(XRHands::Get(XRHandedness::Left).isTracked);
    Frames(1);

    const XRHand& hand = XRHands::Get(XRHandedness::Left);
    EXPECT_TRUE(hand.isHighConfidence());
    EXPECT_FLOAT_EQ(hand.pointerPose.position.z, 0.3f);
    EXPECT_FLOAT_EQ(hand.GetFingerPinchStrength(XRFinger::Index), 0.9f);
    EXPECT_TRUE(hand.GetFingerIsPinching(XRFinger::Index));
    EXPECT_FALSE(hand.GetFingerIsPinching(XRFinger::Middle));
    // Asserted rather than expected, because the next line dereferences the pointer. A bone that
    // was not set is reported as null.
    ASSERT_NE(hand.FindBone("Hand_Middle1"), nullptr);
    EXPECT_EQ(hand.FindBone("Hand_Middle1")->localPose.rotation, Quaternion::Euler(0, 0, -40));
    EXPECT_EQ(hand.FindBone("Hand_Middle4"), nullptr);
    EXPECT_FALSE(XRHands::Get(XRHandedness::Right).isTracked);
}

// The press is an edge: true in the frame where the gesture turns on, after a frame where it was
// off. Over four frames the gesture runs on, on, off, on, and the down flag reads true in the
// first, false in the second and true again in the fourth.
TEST_F(XRInputTest, MenuGesturePressLastsOneFrame) {
    XRHands::Pending(XRHandedness::Left).menuGesture = true;
    Frames(1);
    EXPECT_TRUE(XRHands::GetMenuGestureDown(XRHandedness::Left));
    EXPECT_FALSE(XRHands::GetMenuGestureDown(XRHandedness::Right));
    Frames(1);
    EXPECT_FALSE(XRHands::GetMenuGestureDown(XRHandedness::Left));
    // Nobody wrote to the pending hand before this frame, so its state carries over: the gesture
    // is still held although the press has ended.
    EXPECT_TRUE(XRHands::Get(XRHandedness::Left).menuGesture);
    XRHands::Pending(XRHandedness::Left).menuGesture = false;
    Frames(1);
    XRHands::Pending(XRHandedness::Left).menuGesture = true;
    Frames(1);
    EXPECT_TRUE(XRHands::GetMenuGestureDown(XRHandedness::Left));
}

}  // namespace
