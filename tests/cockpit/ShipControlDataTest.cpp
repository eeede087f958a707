/*
 * Checks how one ship control is bound to hardware: how a key, joystick axis, XR feature or
 * virtual stick becomes an on/off or analogue reading, how the binding is kept in the preference
 * store, and how it is shown to the player. The store tests write through one object and read back
 * through a second with the same key prefix, or plant raw keys and look at the return value, the
 * log and what is left behind. The input tests set a device value, advance a frame and then read;
 * the order matters because edges depend on frames and on earlier reads.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/controls/ShipControlData.h"
#include "core/Config.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRInputDevices.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

using plat::KeyCode;
using plat::XRDeviceCharacteristics;
using Hw = ShipControlData::Hardware;
using SC = ShipControl;

// These are the flags that a connected right touch controller reports: the save test binds that
// device and expects exactly this set to come back from the store.
constexpr XRDeviceCharacteristics kRight =
    XRDeviceCharacteristics::Right | XRDeviceCharacteristics::Controller |
    XRDeviceCharacteristics::TrackedDevice | XRDeviceCharacteristics::HeldInHand;

class ShipControlDataTest : public test::StartupTest {
protected:
    ShipControlDataTest() {
        // Load turns away an axis name that is not among the known ones, so the list has to be
        // filled before a test expects "Axis 5" to load.
        Config::InitKnownAxes();
        input = &plat::InputSystem::Current();
    }

    // The seven keys of a binding that exist now, by suffix.
    std::vector<std::string> KeysOf(const ShipControlData& d) {
        // The suffixes are tried in a fixed order, so a test can compare the result with a literal
        // list whatever order the keys were written in.
        std::vector<std::string> out;
        for (const char* s :
             {"", "inv", "xrDevice", "xrFeature", "xrAxisDirection", "_virt_hand", "_virt_axis"}) {
            // The plain key has an empty suffix and would show up as an empty string, so it is
            // reported as "K".
            if (prefs().HasKey(d.KeyBase() + s)) out.push_back(s[0] ? s : "K");
        }
        return out;
    }

    plat::InputSystem* input = nullptr;
};

// Runs the same rows through a joystick axis and a virtual stick, so both kinds of hardware are
// held to one threshold.
TEST_F(ShipControlDataTest, OnOffReadingIsStrictlyBeyondHalf) {
    struct Row {
        float value;
        bool inverted;
        bool on;
    };
    // Inversion flips the sign before the comparison: -0.51 inverted counts as 0.51 and is on,
    // -0.5 inverted is exactly 0.5 and stays off, and 1 inverted becomes -1 and is off.
    const Row rows[] = {{0.5f, false, false}, {0.51f, false, true}, {1, false, true}, {-1, false, false},
                        {-0.51f, true, true}, {-0.5f, true, false}, {1, true, false}, {0, false, false}};
    ShipControlData axis(SC::Speed, "Axis 3", false);
    ShipControlData stick(SC::Pitch, 1, VirtualJoystick::Axis::RotateX, false);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.value) + (r.inverted ? " inverted" : ""));
        axis.inverted = stick.inverted = r.inverted;
        input->SetAxis("Axis 3", r.value);
        stick.virtualAxisValue = r.value;
        NextFrame();
        EXPECT_EQ(axis.GetBoolValue(), r.on);
        EXPECT_EQ(stick.GetBoolValue(), r.on);
    }
}

// A trigger has no edge of its own, so the binding compares its present on/off state with the one
// it remembered at an earlier read. Reading an edge therefore uses it up, and a change that comes
// and goes between reads leaves no trace.
TEST_F(ShipControlDataTest, EdgesOfNonButtonsAreReadOncePerFrame) {
    plat::XRInputDevice right = plat::XRInputDevices::ConnectTouchController(plat::XRHandedness::Right);
    NextFrame();
    ShipControlData fire(SC::PrimaryFire, kRight, "Trigger", XrAxisDirection::None, false);
    ASSERT_FALSE(fire.awaitingController);
    // This read with the trigger at rest gives the binding an "off" state to compare the coming
    // press with.
    EXPECT_FALSE(fire.GetKeyDown());

    plat::XRInputDevices::SetFeatureValue(right, "Trigger", 0.9f);
    NextFrame();
    EXPECT_TRUE(fire.GetKeyDown());
    EXPECT_FALSE(fire.GetKeyDown()) << "a second read in the same frame sees no new edge";
    EXPECT_TRUE(fire.GetKey());

    // Released and pressed again between two reads: nothing seen.
    plat::XRInputDevices::SetFeatureValue(right, "Trigger", 0.0f);
    // A whole frame passes with the trigger at 0 but nobody reads it, so the binding still
    // remembers it as pressed.
    NextFrame();
    plat::XRInputDevices::SetFeatureValue(right, "Trigger", 1.0f);
    NextFrame();
    EXPECT_FALSE(fire.GetKeyDown());
    EXPECT_FALSE(fire.GetKeyUp());

    // The trigger need not return to 0 for a release: 0.2 is below the half-way threshold and
    // already counts as off.
    plat::XRInputDevices::SetFeatureValue(right, "Trigger", 0.2f);
    NextFrame();
    EXPECT_TRUE(fire.GetKeyUp());
    EXPECT_FALSE(fire.GetKeyUp());
}

// For a real button the edge comes from the input system and is not remembered in the binding, so
// repeated reads within a frame agree, unlike those of a trigger.
TEST_F(ShipControlDataTest, ButtonEdgesFollowTheEngine) {
    ShipControlData b(SC::Menu, KeyCode::JoystickButton7, false);
    input->SetKey(KeyCode::JoystickButton7, true);
    NextFrame();
    EXPECT_TRUE(b.GetKeyDown());
    EXPECT_TRUE(b.GetKeyDown()) << "the engine's down lasts the whole frame";
    NextFrame();
    EXPECT_FALSE(b.GetKeyDown());
    EXPECT_TRUE(b.GetKey());
    input->SetKey(KeyCode::JoystickButton7, false);
    NextFrame();
    EXPECT_TRUE(b.GetKeyUp());

    // An empty axis name makes an unbound control, which must be harmless to read.
    ShipControlData unbound(SC::Menu, "", false);
    EXPECT_EQ(unbound.hardwareType, Hw::None);
    EXPECT_FALSE(unbound.GetKeyDown());
    // Both start at 5 to prove that GetAxis writes zeros even when it returns false, so a caller
    // that ignores the result does not go on with stale values.
    float raw = 5, mul = 5;
    EXPECT_FALSE(unbound.GetAxis(raw, mul));
    EXPECT_EQ(raw, 0);
    EXPECT_EQ(mul, 0);
}

// Takes one stored control through button, XR, virtual stick and axis. Each change must remove the
// keys of the previous kind, since leftovers would make it unclear which binding a later Load
// should take.
TEST_F(ShipControlDataTest, SaveLeavesExactlyOneKindOfKeys) {
    plat::XRInputDevice right = plat::XRInputDevices::ConnectTouchController(plat::XRHandedness::Right);
    NextFrame();
    ShipControlData d("gamepad", SC::Pitch, "", false);
    ASSERT_EQ(d.KeyBase(), "gamepadPitch Up/Down");

    // Set and SetXr write to the store themselves, so the keys can be checked at once.
    d.Set(KeyCode::JoystickButton3, false);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"K", "inv"}));
    EXPECT_EQ(prefs().GetString("gamepadPitch Up/Down"), "JoystickButton3");

    d.SetXr({right, {"Primary2DAxis", plat::XRFeatureType::Vector2}, XrAxisDirection::Y}, true);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"inv", "xrDevice", "xrFeature", "xrAxisDirection"}));
    ShipControlData loaded("gamepad", SC::Pitch, "", false);
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.hardwareType, Hw::XR);
    EXPECT_EQ(loaded.xrDeviceFlags, kRight);
    EXPECT_EQ(loaded.xrFeatureName, "Primary2DAxis");
    EXPECT_EQ(loaded.xrAxisDirection, XrAxisDirection::Y);
    EXPECT_TRUE(loaded.inverted);
    EXPECT_FALSE(loaded.awaitingController);

    ShipControlData stick(SC::Pitch, 0, VirtualJoystick::Axis::RotateZ, false);
    // LoadFrom takes over the binding but keeps this object's own "gamepad" prefix, which is why
    // the second object finds the stick under the same keys. Unlike Set, it is followed here by an
    // explicit Save.
    d.LoadFrom(stick);
    d.Save();
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"inv", "_virt_hand", "_virt_axis"}));
    EXPECT_FALSE(loaded.Load()) << "a stored stick binding is read but never counts as loaded";
    EXPECT_EQ(loaded.hardwareType, Hw::VirtualJoystick);
    EXPECT_EQ(loaded.virtualAxis, VirtualJoystick::Axis::RotateZ);
    EXPECT_EQ(loaded.virtualHand, 0);

    d.Set("Axis 5", true);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"K", "inv"}));
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.hardwareType, Hw::Axis);
    EXPECT_EQ(loaded.axis, "Axis 5");
    EXPECT_TRUE(loaded.inverted);

    d.ClearAndSave();
    EXPECT_TRUE(KeysOf(d).empty());
    EXPECT_FALSE(loaded.Load());
}

// Plants raw values under the control's keys and checks which ones Load accepts, which it replaces
// and which it refuses but leaves in place.
TEST_F(ShipControlDataTest, LoadChecksWhatTheStoreHolds) {
    ShipControlData d("gamepad", SC::Speed, "", false);
    const std::string k = d.KeyBase();

    // The plain key alone is enough for a button; no "inv" key exists yet.
    prefs().SetString(k, "JoystickButton3");
    EXPECT_TRUE(d.Load());
    EXPECT_EQ(d.hardwareType, Hw::Button);
    EXPECT_EQ(d.keyCode, KeyCode::JoystickButton3);

    prefs().SetString(k, "Axis 40");
    prefs().SetInt(k + "inv", 1);
    EXPECT_FALSE(d.Load());
    EXPECT_TRUE(log.Contains("Clearing gamepadSpeed Up/Down as Axis 40 is not a known axis"));
    EXPECT_EQ(d.hardwareType, Hw::None);
    // Kept as an unbound record, so its list still loads whole at the next start.
    EXPECT_EQ(prefs().GetString(k), "None");
    // The default of -1 tells a stored 0 from a missing key, so this proves that the planted 1 was
    // overwritten and not just removed.
    EXPECT_EQ(prefs().GetInt(k + "inv", -1), 0);

    Config::ignoredControls->insert("Axis 6");
    prefs().SetString(k, "Axis 6");
    EXPECT_FALSE(d.Load());
    EXPECT_TRUE(log.Contains("Clearing gamepadSpeed Up/Down as Axis 6 is an ignored axis"));

    // An unbound control is stored as "None" and comes back unbound.
    d.Set("", true);
    EXPECT_EQ(prefs().GetString(k), "None");
    EXPECT_EQ(prefs().GetInt(k + "inv"), 1);
    // A stored "None" is a valid record and loads as true, whereas the rejected axis names above
    // returned false although they too ended up unbound.
    EXPECT_TRUE(d.Load());
    EXPECT_EQ(d.hardwareType, Hw::None);
    EXPECT_EQ(d.ToDisplayString(), "None");

    // The plain key has to go first, so that the XR keys planted next are the ones Load finds.
    d.ClearAndSave();
    prefs().SetInt(k + "xrDevice", 0);
    prefs().SetString(k + "xrFeature", "Trigger");
    EXPECT_FALSE(d.Load());
    EXPECT_TRUE(log.Contains("Cannot load gamepadSpeed Up/Down because it did not have any device flags"));
    EXPECT_TRUE(prefs().HasKey(k + "xrDevice")) << "the keys stay";
    // With non-zero device flags the first check passes, and the empty feature name becomes the
    // reason for refusal.
    prefs().SetInt(k + "xrDevice", 612);
    prefs().SetString(k + "xrFeature", "");
    EXPECT_FALSE(d.Load());
    EXPECT_TRUE(log.Contains("Cannot load gamepadSpeed Up/Down because it did not have a feature name"));

    // A controller that is not connected is waited for.
    prefs().SetString(k + "xrFeature", "Trigger");
    EXPECT_TRUE(d.Load());
    EXPECT_TRUE(d.awaitingController);
    EXPECT_EQ(d.GetFloatValue(), 0);
}

TEST_F(ShipControlDataTest, DisplayStrings) {
    (*Config::prettyAxisNames)["Axis 3"] = "Throttle";
    ShipControlData speedDown(SC::SpeedDown, "Axis 3", true);
    EXPECT_EQ(speedDown.ToDisplayString(), "Throttle Negative");
    // The friendly name is looked up at each call and not kept in the binding, so the object made
    // earlier falls back to the raw axis name.
    Config::prettyAxisNames->clear();
    EXPECT_EQ(speedDown.ToDisplayString(), "Axis 3 Negative");
    // Speed up and speed down use half an axis, so the text names the half as Positive or
    // Negative. A full axis such as pitch says Inverted instead, and adds nothing when it is not
    // inverted.
    EXPECT_EQ(ShipControlData(SC::SpeedUp, "Axis 3", false).ToDisplayString(), "Axis 3 Positive");
    EXPECT_EQ(ShipControlData(SC::Pitch, "Axis 2", true).ToDisplayString(), "Axis 2 Inverted");
    EXPECT_EQ(ShipControlData(SC::Tap, KeyCode::JoystickButton0, false).ToDisplayString(), "JoystickButton0");
    EXPECT_EQ(ShipControlData(SC::Pitch, 1, VirtualJoystick::Axis::RotateX, false).ToDisplayString(),
              "HandRight RotateX");

    auto both =
        XRDeviceCharacteristics::Left | XRDeviceCharacteristics::Right | XRDeviceCharacteristics::Controller;
    EXPECT_EQ(
        ShipControlData(SC::PrimaryFire, both, "Trigger", XrAxisDirection::None, false).ToDisplayString(),
        "Left Right Controller Trigger");
    auto hand = XRDeviceCharacteristics::Left | XRDeviceCharacteristics::HandTracking;
    EXPECT_EQ(ShipControlData(SC::Tap, hand, "Pinch", XrAxisDirection::None, false).ToDisplayString(),
              "Left Hand Pinch");

    // The maker's own controllers get their printed labels.
    plat::XRInputDevices::ConnectTouchController(plat::XRHandedness::Right);
    NextFrame();
    // kRight carries four flags but the text names just Right and Controller; tracking and being
    // held in the hand are left out. The Y direction becomes "Vertical".
    EXPECT_EQ(
        ShipControlData(SC::Pitch, kRight, "Primary2DAxis", XrAxisDirection::Y, false).ToDisplayString(),
        "Right Controller Thumbstick Vertical");
    EXPECT_EQ(
        ShipControlData(SC::Tap, kRight, "PrimaryButton", XrAxisDirection::None, false).ToDisplayString(),
        "Right Controller A");

    EXPECT_EQ(ShipControlData::Mnemonic(SC::PushToTalkAll), "Push To Talk (All)");
    EXPECT_EQ(ShipControlData::ControlType(SC::CursorLeft), ShipControlType::HalfAxis);
    // The exception is caught by hand because its exact text matters here; if nothing is thrown,
    // ADD_FAILURE keeps the test from passing unnoticed.
    try {
        ShipControlData::Mnemonic(SC::COUNT);
        ADD_FAILURE() << "no mnemonic for COUNT";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Missing Mnemonic mapping for COUNT");
    }
    EXPECT_THROW(ShipControlData::ControlType(SC::NONE), std::logic_error);
    EXPECT_EQ(ShipControlData(SC::Menu, "", false).GetHelpText(),
              "Hold down this button to return to the menu.");
}

// Full-axis and split controls take turns in the tutorial: Pitch shows and PitchUp does not until
// useSplitAxes is set, after which Pitch is hidden and RollLeft appears. A headset hides CursorUp
// even with split axes on.
TEST_F(ShipControlDataTest, ShowInTutorialFollowsSplitAxesAndHeadset) {
    EXPECT_TRUE(ShipControlData::ShowInTutorial(SC::PrimaryFire));
    EXPECT_TRUE(ShipControlData::ShowInTutorial(SC::Cruise));
    EXPECT_FALSE(ShipControlData::ShowInTutorial(SC::Recentre));
    EXPECT_TRUE(ShipControlData::ShowInTutorial(SC::Pitch));
    EXPECT_FALSE(ShipControlData::ShowInTutorial(SC::PitchUp));
    EXPECT_TRUE(ShipControlData::ShowInTutorial(SC::CursorHorizontal));
    Config::useSplitAxes = true;
    EXPECT_FALSE(ShipControlData::ShowInTutorial(SC::Pitch));
    EXPECT_TRUE(ShipControlData::ShowInTutorial(SC::RollLeft));
    plat::Headset::Get().SimulateHeadset(true);
    EXPECT_FALSE(ShipControlData::ShowInTutorial(SC::CursorUp));
    EXPECT_THROW(ShipControlData::ShowInTutorial(SC::COUNT), std::logic_error);
}

}  // namespace
