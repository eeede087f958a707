/*
 * Checks how control bindings are chosen, stored and read: defaults by joystick name, the motion,
 * virtual and gamepad schemes, split axes, several joysticks and the ignore list. A test fakes one
 * or more starts of the game, with a joystick list and a headset flag, then inspects the shared
 * Config tables and the preference store. The store outlives a start, so calling Start twice plays
 * a restart, and a test that wants a first run again must empty the store itself. Axis values go
 * in through the input system and are read back, after a frame, as raw value times multiplier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRInputDevices.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

using plat::KeyCode;
using plat::XRController;
using Hw = ShipControlData::Hardware;
using SC = ShipControl;

// Helpers for playing a start and for wording a pad binding briefly. They read the Config tables
// afresh at each call, so they show whatever the latest start or reset has put there.
class ConfigBindingsTest : public test::StartupTest {
protected:
    // A start of the game with this joystick and headset, on the store as it is.
    void Start(std::vector<std::string> joysticks, bool headset) {
        // The order matters: the new world brings its own input system, so joystick names set
        // before it would be lost, and the frame must pass before Init reads the names and the
        // headset.
        NewWorld();
        plat::Headset::Get().SimulateHeadset(headset);
        plat::InputSystem::Current().SetJoystickNames(std::move(joysticks));
        NextFrame();
        Config::Init();
    }

    // The table holds null for a control the scheme does not list, and this does not check for it.
    // Use it just for listed controls; Describe copes with the others.
    static ShipControlData& Pad(SC c) { return *(*Config::gamepadControlDataByEnum)[size_t(c)]; }

    // "Axis 2 inv", "button 5", "none": one pad binding in the default tables' words.
    static std::string Describe(SC c) {
        ShipControlData* d = (*Config::gamepadControlDataByEnum)[size_t(c)];
        if (!d) return "unlisted";
        switch (d->hardwareType) {
            case Hw::Axis:
                return d->axis + (d->inverted ? " inv" : "");
            case Hw::Button:
                // Drops the 14 letters of "JoystickButton", so JoystickButton5 gives 5. A name
                // with a joystick number is one letter longer and would come out as "n5", so such
                // bindings are compared by key code instead.
                return "button " + std::string(plat::KeyCodeName(d->keyCode)).substr(14);
            case Hw::None:
                return "none";
            default:
                return "other";
        }
    }
};

TEST_F(ConfigBindingsTest, GamepadDefaultsByJoystickName) {
    struct Row {
        const char* joystick;
        const char* pitch;
        const char* roll;
        const char* fire;
        const char* menu;
        const char* navComp;
        const char* cursorH;
    };
    // The last two rows are alike on purpose: an unknown name and an empty one both fall back to
    // the generic table.
    const Row rows[] = {
        {"Xbox One Wireless Controller", "Axis 5 inv", "Axis 1", "button 5", "button 7", "button 9",
         "Axis 6"},
        {"T.Flight Hotas X", "Axis 2 inv", "Axis 4", "button 0", "button 10", "button 7", "none"},
        // The generic table leaves the nav computer unbound in the book, so such a pad could not
        // warp: the game gives it button 9.
        {"Generic USB Joystick", "Axis 2 inv", "Axis 3", "button 5", "button 10", "button 9", "none"},
        {"", "Axis 2 inv", "Axis 3", "button 5", "button 10", "button 9", "none"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.joystick);
        // Each row must be a first run. With the store left as it was, the bindings saved for the
        // previous stick would be loaded in place of this one's defaults.
        prefs().DeleteAll();
        Start({r.joystick}, false);
        EXPECT_EQ(*Config::joystickName, r.joystick);
        EXPECT_EQ(Describe(SC::Pitch), r.pitch);
        EXPECT_EQ(Describe(SC::Roll), r.roll);
        EXPECT_EQ(Describe(SC::PrimaryFire), r.fire);
        EXPECT_EQ(Describe(SC::Menu), r.menu);
        EXPECT_EQ(Describe(SC::NavComp), r.navComp);
        EXPECT_EQ(Describe(SC::CursorHorizontal), r.cursorH);
        // Saved at once, so the next start loads them.
        EXPECT_EQ(prefs().HasKey("gamepadPitch Up/Down"), true);
    }
    EXPECT_TRUE(log.Contains("Loading default mapping for Xbox One Wireless Controller"));
    EXPECT_TRUE(log.Contains("Loading default mapping for T.Flight Hotas X"));
    // Four starts but two messages: the fallback to the generic table is not logged this way.
    EXPECT_EQ(log.Count("Loading default mapping for"), 2);
}

// Display names depend on the controller as well as the button: button 7 reads Menu on one pad and
// Start on the other.
TEST_F(ConfigBindingsTest, RecognisedControllersGetDisplayNames) {
    Start({"Xbox One Wireless Controller"}, false);
    EXPECT_EQ(Pad(SC::Menu).ToDisplayString(), "Menu");
    EXPECT_EQ(Config::GetPrettyName(KeyCode::JoystickButton6), "View");
    EXPECT_EQ(Pad(SC::Pitch).ToDisplayString(), "R Stick Vertical Inverted");

    prefs().DeleteAll();
    Start({"Controller (Xbox 360 For Windows)"}, false);
    EXPECT_EQ(Config::GetPrettyName(KeyCode::JoystickButton7), "Start");

    prefs().DeleteAll();
    Start({"T.Flight Hotas X"}, false);
    EXPECT_EQ(Pad(SC::PrimaryFire).ToDisplayString(), "Trigger");
    // This stick's menu control is button 10 counted from 0. It has no name of its own, so it is
    // shown counted from 1, as 11.
    EXPECT_EQ(Pad(SC::Menu).ToDisplayString(), "Button 11");
    EXPECT_EQ(Pad(SC::Speed).ToDisplayString(), "Throttle Inverted");
}

// A headset selects the motion scheme and a shorter pad list of 20 controls, which leaves out the
// nav computer. Without one the pad list has 27, with the cursor controls among them.
TEST_F(ConfigBindingsTest, SchemeListsWithAndWithoutHeadset) {
    Start({}, true);
    EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Motion);
    EXPECT_EQ(Config::xrControlData->size(), 20u);
    EXPECT_EQ(Config::gamepadControlData->size(), 20u);
    EXPECT_EQ((*Config::gamepadControlDataByEnum)[size_t(SC::NavComp)], nullptr);
    // Every binding of both stored lists is in the store, the unbound ones as "None".
    for (const ShipControlData& d : *Config::xrControlData)
        EXPECT_TRUE(prefs().HasKey(d.KeyBase() + "inv")) << d.KeyBase();
    for (const ShipControlData& d : *Config::gamepadControlData)
        EXPECT_TRUE(prefs().HasKey(d.KeyBase())) << d.KeyBase();
    EXPECT_EQ(prefs().GetString("motionPitch Up"), "None");
    EXPECT_EQ(prefs().GetInt("motionPitch Up/DownxrDevice"), 612);
    EXPECT_EQ(prefs().GetInt("motionRoll Right/LeftxrDevice"), 356);
    EXPECT_EQ(prefs().GetString("motionReturn To MenuxrFeature"), "MenuButton");
    // The virtual scheme's bindings are not kept in the store, so no key of theirs may appear.
    for (const ShipControlData& d : *Config::virtualControlData)
        EXPECT_FALSE(prefs().HasKey(d.KeyBase() + "inv"));

    prefs().DeleteAll();
    Start({}, false);
    EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Gamepad);
    EXPECT_EQ(Config::gamepadControlData->size(), 27u);
    EXPECT_NE((*Config::gamepadControlDataByEnum)[size_t(SC::CursorRight)], nullptr);
}

TEST_F(ConfigBindingsTest, StrafeAndRecentreAreNeverBound) {
    Start({"Xbox One"}, false);
    for (auto scheme :
         {Config::ControllerType::Motion, Config::ControllerType::Virtual, Config::ControllerType::Gamepad}) {
        // The scheme is set directly, so the same start serves for all three lookups.
        Config::motionControllers = scheme;
        for (SC c : {SC::StrafeRight, SC::StrafeUp, SC::StrafeHorizLeft, SC::StrafeHorizRight,
                     SC::StrafeVertUp, SC::StrafeVertDown, SC::Recentre}) {
            // Both begin at 1, so the product can be 0 only if GetAxis writes to them even when it
            // returns false. A caller that ignores the result then gets no movement.
            float raw = 1, mul = 1;
            EXPECT_FALSE(Config::GetAxis(c, raw, mul));
            EXPECT_EQ(raw * mul, 0);
            EXPECT_FALSE(Config::GetKey(c));
            EXPECT_FALSE(Config::GetKeyDown(c));
        }
        EXPECT_FALSE(Config::GetKey(SC(99))) << "out of range reads off";
    }
}

// Fixes the signs when an axis is made of two halves: pitch down and roll right count as positive,
// roll left as negative. Swapping a pair would reverse the ship's controls.
TEST_F(ConfigBindingsTest, SplitAxesSigns) {
    Start({"Generic"}, false);
    Config::ToggleSplitAxes();
    Pad(SC::PitchDown).Set("Axis 8", false);
    Pad(SC::RollLeft).Set("Axis 9", false);
    Pad(SC::RollRight).Set("Axis 10", false);
    auto& in = plat::InputSystem::Current();
    in.SetAxis("Axis 8", 0.8f);
    in.SetAxis("Axis 9", 1.0f);
    NextFrame();
    float raw = 0, mul = 0;
    ASSERT_TRUE(Config::GetAxis(SC::Pitch, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, 0.8f);
    ASSERT_TRUE(Config::GetAxis(SC::Roll, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, -1.0f) << "RollLeft at 1";
    // The left half goes back to 0 first, so the 0.5 read next comes from the right half alone.
    in.SetAxis("Axis 9", 0);
    in.SetAxis("Axis 10", 0.5f);
    NextFrame();
    ASSERT_TRUE(Config::GetAxis(SC::Roll, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, 0.5f) << "RollRight at 0.5";
    // Negative values of a half axis count for nothing.
    in.SetAxis("Axis 8", -0.7f);
    NextFrame();
    ASSERT_TRUE(Config::GetAxis(SC::Pitch, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, 0);
    // Menu is not an axis with two halves, so the split lookup must refuse it.
    EXPECT_FALSE(Config::GetSplitAxis(SC::Menu, raw, mul));
}

// The screen unbinds everything when either option changes; the next start's defaults must then
// fly the ship the way the same defaults do without the option.
TEST_F(ConfigBindingsTest, TheDefaultsFlyWithSplitAxesAndWithSeveralSticks) {
    Start({"Generic"}, false);
    float raw = 0, mul = 0;
    // Each start makes a new world with its own input.
    auto push = [](float v) {
        for (int n = 1; n <= 4; ++n) plat::InputSystem::Current().SetAxis("Axis " + std::to_string(n), v);
    };
    const SC axes[] = {SC::Pitch, SC::Yaw, SC::Roll, SC::Speed};
    // One push each way, so that both halves of a split axis are used.
    const float pushes[] = {0.8f, -0.6f};
    std::vector<float> plain;
    for (float v : pushes) {
        push(v);
        NextFrame();
        for (SC c : axes) {
            ASSERT_TRUE(Config::GetAxis(c, raw, mul));
            // Records eight values, four axes for each of two pushes. The later loops must run in
            // the same order, because they read the list back by a running index.
            plain.push_back(raw * mul);
        }
    }
    push(0);

    Config::ToggleSplitAxes();
    // Clearing the whole list does what the settings screen does. With nothing bound in the store,
    // the next start takes the defaults, now in their split form.
    for (ShipControlData& d : *Config::gamepadControlData) d.ClearAndSave();
    Start({"Generic"}, false);
    ASSERT_TRUE(*Config::useSplitAxes);
    // Both halves share one stick axis. At 0.8 the up half reads 0.8 and the inverted down half
    // -0.8, which counts for nothing. Up is the negative side, so pitch is -0.8, the same as the
    // single inverted axis gives.
    EXPECT_EQ(Describe(SC::PitchUp), "Axis 2");
    EXPECT_EQ(Describe(SC::PitchDown), "Axis 2 inv");
    size_t i = 0;
    for (float v : pushes) {
        push(v);
        NextFrame();
        for (SC c : axes) {
            SCOPED_TRACE(testing::Message() << ShipControlData::Mnemonic(c) << " at " << v);
            ASSERT_TRUE(Config::GetAxis(c, raw, mul));
            EXPECT_FLOAT_EQ(raw * mul, plain[i++]);
        }
    }
    Config::ResetButtons();
    EXPECT_EQ(Describe(SC::YawRight), "Axis 1") << "a reset with split axes on binds the halves too";

    // Split axes are turned off again so that the several-joysticks option is tested on its own.
    Config::ToggleSplitAxes();
    Config::ToggleMultipleJoysticks();
    for (ShipControlData& d : *Config::gamepadControlData) d.ClearAndSave();
    Start({"Generic"}, false);
    EXPECT_EQ(Describe(SC::Pitch), "J1 Axis 2 inv");
    // Compared by key code, since Describe words only buttons without a joystick number.
    EXPECT_EQ(Pad(SC::PrimaryFire).keyCode, Config::JoystickButton(1, 5));
    EXPECT_TRUE(Config::knownAxes->contains("J1 Axis 2"));
}

TEST_F(ConfigBindingsTest, SecondStartKeepsBindingsAndSettings) {
    Start({"T.Flight Hotas X"}, false);
    EXPECT_EQ(Config::throttle(), ThrottleAction::FullRange);
    // A binding that differs from the stick's default, so the second start can be seen to load the
    // store and not the table.
    Pad(SC::Cruise).Set(KeyCode::JoystickButton11, false);

    Start({"T.Flight Hotas X"}, false);
    EXPECT_EQ(Describe(SC::Cruise), "button 11");
    EXPECT_EQ(Describe(SC::Pitch), "Axis 2 inv");
    EXPECT_EQ(Config::throttle(), ThrottleAction::FullRange)
        << "the stick keeps its throttle after the first start";
    // The count covers both starts: one message means the second start did not go back to the
    // defaults.
    EXPECT_EQ(log.Count("Loading default mapping for"), 1);
}

// A scheme with everything cleared would leave the player unable to fly, so it is treated like a
// first run. The second half checks that a reset restores a changed binding both in memory and in
// the store.
TEST_F(ConfigBindingsTest, ASchemeWithNothingStoredGetsItsDefaultsAgain) {
    Start({}, false);
    for (ShipControlData& d : *Config::gamepadControlData) d.ClearAndSave();
    Start({}, false);
    EXPECT_EQ(Describe(SC::PrimaryFire), "button 5");

    (*Config::gamepadControlDataByEnum)[size_t(SC::Tap)]->Set(KeyCode::JoystickButton9, false);
    Config::ResetButtons();
    EXPECT_EQ(Describe(SC::Tap), "button 0");
    EXPECT_EQ(prefs().GetString("gamepadUse / Select"), "JoystickButton0");
}

TEST_F(ConfigBindingsTest, AListStoredInPartGetsItsDefaultsWhole) {
    // What an older version left when killed while saving the defaults: the first rows only.
    Start({}, false);
    const std::string primary = prefs().GetString(Pad(SC::PrimaryFire).KeyBase());
    // Rows 0 to 2 stay stored and the rest lose their keys, which leaves a list that is neither
    // empty nor whole.
    for (size_t i = 3; i < Config::gamepadControlData->size(); ++i)
        (*Config::gamepadControlData)[i].ClearPrefs();
    // A changed binding that is in the store. Its return to the default shows that stored rows are
    // not merged with defaults: one missing row makes the whole list start over.
    Pad(SC::Pitch).Set(KeyCode::JoystickButton9, false);

    Start({}, false);
    EXPECT_EQ(Describe(SC::PrimaryFire), "button 5");
    EXPECT_EQ(Describe(SC::Pitch), "Axis 2 inv") << "the whole list is the defaults again";
    for (const ShipControlData& d : *Config::gamepadControlData) EXPECT_TRUE(d.IsStored()) << d.KeyBase();
    EXPECT_EQ(prefs().GetString(Pad(SC::PrimaryFire).KeyBase()), primary);
    EXPECT_TRUE(log.Contains("of the " + std::to_string(Config::gamepadControlData->size()) +
                             " bindings under \"gamepad\" are stored; using the defaults"));
}

// Follows which hand a control belongs to as the scheme changes. Motion puts primary fire on the
// right and secondary on the left, the virtual scheme can swap hands, and the pad scheme answers
// Gamepad.
TEST_F(ConfigBindingsTest, VirtualSchemeAndControllerLookup) {
    Start({}, true);
    EXPECT_EQ(Config::GetControllerFor(SC::PrimaryFire), XRController::RTouch);
    EXPECT_EQ(Config::GetControllerFor(SC::SecondaryFire), XRController::LTouch);
    EXPECT_EQ(Config::GetControllerFor(SC::StrafeUp), XRController::None);

    ASSERT_TRUE(Config::SetController(Config::ControllerType::Virtual));
    // Choosing the scheme already in use reports false, so a caller can tell a real change from
    // none.
    EXPECT_FALSE(Config::SetController(Config::ControllerType::Virtual));
    EXPECT_EQ(prefs().GetInt("motionControllers"), 1);
    EXPECT_EQ(Config::throttle(), ThrottleAction::ForwardOnly);
    EXPECT_EQ(Config::GetControllerFor(SC::PrimaryFire), XRController::RTouch);
    EXPECT_EQ(Config::GetControllerFor(SC::Tap), XRController::None);
    // The reference is held across the swap of hands below. Other code may keep such a reference
    // too, so a swap has to rewrite the entry in place.
    ShipControlData& pitch = *(*Config::virtualControlDataByEnum)[size_t(SC::Pitch)];
    EXPECT_EQ(pitch.ToDisplayString(), "HandRight RotateX");
    EXPECT_EQ((*Config::virtualControlDataByEnum)[size_t(SC::Speed)]->ToDisplayString(), "HandLeft SlideZ");
    Config::ToggleVirtualPrimaryTriggerOnRight();
    EXPECT_EQ(&pitch, (*Config::virtualControlDataByEnum)[size_t(SC::Pitch)]) << "entries are never replaced";
    // The flight stick moves with the primary trigger: pitch changes from the right hand to the
    // left, and so does primary fire.
    EXPECT_EQ(pitch.ToDisplayString(), "HandLeft RotateX");
    EXPECT_EQ(Config::GetControllerFor(SC::PrimaryFire), XRController::LTouch);

    // Written straight into the entry; the lookup must pass it on with its sign and size
    // unchanged.
    pitch.virtualAxisValue = -0.7f;
    float raw = 0, mul = 0;
    ASSERT_TRUE(Config::GetAxis(SC::Pitch, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, -0.7f);

    ASSERT_TRUE(Config::SetController(Config::ControllerType::Gamepad));
    EXPECT_EQ(Config::GetControllerFor(SC::PrimaryFire), XRController::Gamepad);
}

TEST_F(ConfigBindingsTest, IgnoreListAndKnownNames) {
    // These go into the store before the start, as settings left by an earlier run, because Init
    // reads them.
    prefs().SetInt("ConfigVersion", 1);
    prefs().SetString("ignored", "Axis 3,JoystickButton2,");
    prefs().SetInt("multipleJoysticks", 1);
    Start({"Moga Pro 2 HID"}, false);
    // The stored text ends in a comma, so splitting it leaves an empty last piece, which is kept
    // in the set. Hence three entries from two names.
    EXPECT_EQ(*Config::ignoredControls, (std::set<std::string>{"", "Axis 3", "JoystickButton2"}));
    EXPECT_TRUE(Config::IgnoreControl("Axis 16")) << "known bad axis of this pad";
    // With several joysticks on, axes are listed per joystick: 4 joysticks with 27 axes each make
    // 108, the last being J4 Axis 27.
    EXPECT_EQ(Config::knownAxes->size(), 108u);
    EXPECT_TRUE(Config::knownAxes->contains("J4 Axis 27"));
    EXPECT_EQ(Config::GetPrettyName(std::string("Axis 1")), "") << "no display names per joystick";
    // Buttons follow the same rule: numbered per joystick, so the codes without a joystick number
    // are not in the set.
    EXPECT_TRUE(Config::knownButtons().contains(KeyCode::Joystick8Button19));
    EXPECT_FALSE(Config::knownButtons().contains(KeyCode::JoystickButton0));

    *Config::ignoredControls = {"Axis 1", "Axis 2"};
    // A comma is written after each name, the last included, which is the form the loading step
    // above takes in.
    Config::SaveIgnoreList();
    EXPECT_EQ(prefs().GetString("ignored"), "Axis 1,Axis 2,");
}

// An empty entry in the joystick list is passed over, so the first real name is used and a second
// real one only causes a warning.
TEST_F(ConfigBindingsTest, JoystickNames) {
    Start({"", "First Pad", "Second Pad"}, false);
    EXPECT_EQ(*Config::joystickName, "First Pad");
    EXPECT_TRUE(log.Contains("More than one joystick detected. First was First Pad latest was Second Pad"));

    // After the warning is dismissed, a list with no real name gives the name Dismissed, and that
    // counts as connected, so the missing joystick is not reported again.
    Config::DismissJoystickWarning();
    plat::InputSystem::Current().SetJoystickNames({""});
    NextFrame();
    Config::SetJoystickName();
    EXPECT_EQ(*Config::joystickName, "Dismissed");
    EXPECT_TRUE(Config::IsJoystickConnected());
    EXPECT_EQ(Config::JoystickButton(2, 0), KeyCode::Joystick2Button0);
}

}  // namespace
