// A desktop player without a game controller sets up the keyboard and mouse on the menu's
// controls screen, the bindings are still there at the next start, and the ship then flies,
// turns and fires in "Deep Space" on them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "cockpit/controls/ChooseControl.h"
#include "cockpit/controls/ConfigButtonParent.h"
#include "cockpit/controls/GamepadConfig.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/Weapon.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "platform/prefs/PrefStore.h"
#include "support/MissionTestSupport.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRInputDevices.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/xr/Headset.h"
#include "support/UiDriver.h"

using namespace plat;

namespace {

// Drives the controls screen by clicks and simulated input, then checks the result in three
// places: the row's text, the Config tables, and the ship's behaviour in flight. Bindings are made
// by clicking a row, holding an input while the capture dialog is open and pressing OK. A restart
// is played by NewWorld, after which the simulated devices are set up again and the settings have
// to come back from the preference store. The ui driver and the screen pointer belong to one
// loaded menu, so OpenControls has to run again before they are used in a new world.
const std::string kDialog = "Menu Canvas/Choose Control";

// Starts each test as a flat-screen player with no joystick. Tests that need a headset call
// NewWorld and switch it on before they open the menu.
class ControlsScreenE2ETest : public test::MissionsTest {
protected:
    ControlsScreenE2ETest() {
        Headset::Get().SimulateHeadset(false);
        InputSystem::Current().SetJoystickNames({});
        NextFrame();
    }
    // Input state is reached through static calls, so a key still held when an assertion ends a
    // test early is let go here instead of staying down for the next test.
    ~ControlsScreenE2ETest() override { InputState::ReleaseAll(); }

    // Loads the menu, makes a driver for the current world and opens the Controls tab. It sets
    // both ui and screen, so nothing that uses them, such as Row or Bind, may run before it.
    void OpenControls() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Controls Tab"));
        screen = ui->Get<GamepadConfig>("Menu Canvas/Controls");
        ASSERT_NE(screen, nullptr);
    }
    // Finds the row by the control's mnemonic, the key of the screen's button map. Gives null when
    // the active table has no such row, while a row that is only hidden is still returned.
    ConfigButtonParent* Row(ShipControl c) {
        auto it = screen->buttons.find(ShipControlData::Mnemonic(c));
        return it == screen->buttons.end() ? nullptr : it->second.get();
    }
    // Clicks the control's row, does what `act` does with the dialog open and takes the one
    // candidate it lists.
    template <class Act>
    void Bind(ShipControl c, Act act, const std::string& shown) {
        // One test binds many controls through this helper, so the trace tells which of them
        // failed.
        SCOPED_TRACE(ShipControlData::Mnemonic(c));
        ConfigButtonParent* row = Row(c);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->gameObject()->activeInHierarchy());
        auto* rt = row->GetComponent<RectTransform>();
        ASSERT_TRUE(ui->ClickAt(rt, rt->rect().center()));
        // The dialog takes the screen's place: the screen object is off until OK brings it back,
        // which is checked after the click below.
        ASSERT_FALSE(screen->gameObject()->activeSelf());
        // The input is held for one whole frame for the dialog to notice, then released and given
        // another frame. Without the release it would still be down during the next binding and in
        // flight.
        act(true);
        ui->Frame();
        act(false);
        ui->Frame();
        auto* list = ui->Get<ListView>(kDialog + "/Candidates");
        ASSERT_NE(list, nullptr);
        // Exactly one candidate is allowed, so any other input still active while the dialog
        // listens makes this fail.
        ASSERT_EQ(list->items().size(), 1u);
        EXPECT_EQ(list->items()[0], shown);
        EXPECT_EQ(list->selectedIndex(), 0);  // a single candidate is taken at once
        ASSERT_TRUE(ui->Click(kDialog + "/OK"));
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_EQ(ui->TextOf(PathOf(row) + "/Control"), shown);
    }
    // Climbs from the row to the root, putting each name in front of the path so far: PitchDown,
    // then Column 1/PitchDown, and so on up to Menu Canvas. Bind needs this because rows are found
    // by control, while the driver reads texts by path.
    static std::string PathOf(ConfigButtonParent* row) {
        std::string path;
        for (Transform* t = row->transform(); t; t = t->parent())
            path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    // Gives an action for Bind: called with true it presses the key, with false it lets go. The
    // key is captured by value, so the action outlives this call.
    static auto Key(KeyCode k) {
        return [k](bool down) { InputState::SetKey(k, down); };
    }
    // The sign of v picks the half of the axis that is offered: -1 is listed as Mouse X Negative,
    // 1 as Mouse X Positive. The release puts the axis back to 0.
    static auto MouseX(float v) {
        return [v](bool moving) { InputState::SetAxis("Mouse X", moving ? v : 0); };
    }

    // Under the menu's canvas, active or not.
    static GameObject* Under(const std::string& path) {
        // The canvas is looked up by name and the rest of the path from its transform. The substr
        // drops the canvas name and its slash, so Menu Canvas/Controls becomes Controls. Paths
        // passed in must therefore start with the canvas name.
        const std::string canvas = "Menu Canvas";
        GameObject* root = GameObject::Find(canvas);
        if (!root || path == canvas) return root;
        Transform* t = root->transform()->Find(path.substr(canvas.size() + 1));
        return t ? t->gameObject() : nullptr;
    }
    // False for an object that is hidden, has a hidden parent or doesn't exist, so it can also be
    // asked about the canvas itself while the menu is away.
    static bool Shown(const std::string& path) {
        GameObject* go = Under(path);
        return go && go->activeInHierarchy();
    }

    std::unique_ptr<test::UiDriver> ui;
    // Not owned: it points into the loaded menu scene and is set afresh by each OpenControls.
    GamepadConfig* screen = nullptr;
};

TEST_F(ControlsScreenE2ETest, KeysAndTheMouseBoundOnTheScreenFlyAimAndFireTheShipAfterARestart) {
    OpenControls();
    ASSERT_FALSE(*Config::useSplitAxes);
    // There is a row for every entry of the active table, including those hidden by the split axes
    // choice.
    ASSERT_EQ(screen->buttons.size(), Config::controlData().size());
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Gamepad Options/Split Axes"));
    ASSERT_TRUE(ui->Get<Toggle>("Menu Canvas/Controls/Gamepad Options/Split Axes")->isOn());
    ASSERT_TRUE(*Config::useSplitAxes);
    // Every control is unbound, the full axes' rows give way to the half axes'.
    ASSERT_NE(Row(ShipControl::Pitch), nullptr);
    // Hidden but still in the map, which is why Row finds it and only its active flag is checked.
    EXPECT_FALSE(Row(ShipControl::Pitch)->gameObject()->activeSelf());
    EXPECT_EQ(Row(ShipControl::PrimaryFire)->controlData->hardwareType, ShipControlData::Hardware::None);

    // A key bound to half an axis is shown with its direction, as in K Positive, while one bound
    // to a button such as the guns is shown by name alone.
    Bind(ShipControl::PitchUp, Key(KeyCode::K), "K Positive");
    Bind(ShipControl::PitchDown, Key(KeyCode::I), "I Positive");
    Bind(ShipControl::YawLeft, MouseX(-1), "Mouse X Negative");
    Bind(ShipControl::YawRight, MouseX(1), "Mouse X Positive");
    Bind(ShipControl::SpeedUp, Key(KeyCode::W), "W Positive");
    Bind(ShipControl::SpeedDown, Key(KeyCode::S), "S Positive");
    Bind(ShipControl::PrimaryFire, Key(KeyCode::Space), "Space");
    // A key already in use moves to the control it is bound to now.
    Bind(ShipControl::SecondaryFire, Key(KeyCode::W), "W");
    // W was taken over by the secondary fire, so the speed control has lost it and must be bound
    // anew to E before the flight below.
    EXPECT_EQ(Row(ShipControl::SpeedUp)->controlData->hardwareType, ShipControlData::Hardware::None);
    Bind(ShipControl::SpeedUp, Key(KeyCode::E), "E Positive");

    // The next start: a new world on the same store.
    NewWorld();
    // The constructor prepared only the first world, so its device setup is repeated here, before
    // Config::Init reads the settings back.
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({});
    NextFrame();
    Config::Init();
    ASSERT_TRUE(*Config::useSplitAxes);
    EXPECT_EQ(Config::controlDataByEnum()[size_t(ShipControl::PitchUp)]->keyCode, KeyCode::K);
    EXPECT_EQ(Config::controlDataByEnum()[size_t(ShipControl::YawRight)]->axis, "Mouse X");

    ASSERT_TRUE(LoadScene("Deep Space", 200));
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    Frames(30);
    auto* engine = ship->GetComponent<Engine>();
    ASSERT_NE(engine, nullptr);
    // Read before the key goes down, so the check is on the gain over two seconds and doesn't
    // depend on the ship's starting speed.
    const float speed0 = engine->speed;
    InputState::SetKey(KeyCode::E, true);
    Seconds(2);
    InputState::SetKey(KeyCode::E, false);
    EXPECT_GT(engine->speed, speed0 + 5) << "E should speed the ship up";

    // Turns measured against the ship's own axes before the turn.
    const Vector3 up = ship->transform()->up();
    InputState::SetKey(KeyCode::K, true);
    Seconds(1);
    InputState::SetKey(KeyCode::K, false);
    EXPECT_GT(Vector3::Dot(ship->transform()->forward(), up), 0.05f) << "K should pitch the nose up";
    // Taken after the pitch, so the yaw is measured from the ship's attitude at this point and the
    // earlier turn doesn't count.
    const Vector3 right = ship->transform()->right();
    for (int i = 0; i < 72; ++i) {
        // The axis is written before each of the 72 frames, unlike the keys above, which are
        // pressed once and held.
        InputState::SetAxis("Mouse X", 1);
        NextFrame();
    }
    InputState::SetAxis("Mouse X", 0);
    NextFrame();
    EXPECT_GT(Vector3::Dot(ship->transform()->forward(), right), 0.05f) << "the mouse should yaw right";

    Weapon* gun = nullptr;
    // Keeps the first primary weapon found on the ship or its children; the secondary, now on W,
    // must not be the one watched.
    for (Weapon* w : ship->GetComponentsInChildren<Weapon>())
        if (w->primary && !gun) gun = w;
    ASSERT_NE(gun, nullptr);
    const double before = gun->lastFireTime;
    InputState::SetKey(KeyCode::Space, true);
    Frames(10);
    InputState::SetKey(KeyCode::Space, false);
    EXPECT_GT(gun->lastFireTime, before) << "Space should fire the guns";
}

TEST_F(ControlsScreenE2ETest, TheSchemeListShowsOnlyWithAHeadsetAndEachSchemeShowsItsOwnOptions) {
    OpenControls();
    EXPECT_FALSE(Shown("Menu Canvas/Controls/Scheme")) << "a flat screen always flies the pad scheme";
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Gamepad Options"));
    EXPECT_FALSE(Shown("Menu Canvas/Controls/Virtual Options"));
    ASSERT_TRUE(ui->SelectRow("Menu Canvas/Controls/Gamepad Options/Throttle", 2));
    EXPECT_EQ(*Config::gamepadThrottle, ThrottleAction::ForwardOnly);
    // The choice is in the store as soon as the row is picked, saved as the row's index, so the
    // restart below can find it.
    EXPECT_EQ(PrefStore::Current().GetInt("gamepadThrottle"), 2);

    NewWorld();
    // The headset is switched on and a frame run before Config::Init, so that the settings are
    // read with the headset already there.
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    Config::Init();
    OpenControls();
    ASSERT_TRUE(Shown("Menu Canvas/Controls/Scheme"));
    EXPECT_EQ(ui->Get<ListView>("Menu Canvas/Controls/Scheme")->selectedIndex(), 0);
    // Looked up with Under because the pad's options are hidden in this scheme. The throttle row
    // chosen on the flat screen is still selected after the restart.
    EXPECT_EQ(Under("Menu Canvas/Controls/Gamepad Options/Throttle")->GetComponent<ListView>()->selectedIndex(), 2);
    EXPECT_FALSE(Shown("Menu Canvas/Controls/Gamepad Options")) << "motion controllers";
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Axis Panel"));

    // The list's rows follow the stored scheme numbers: 0 is the motion controllers, 1 the virtual
    // stick and 2 the pad.
    ASSERT_TRUE(ui->SelectRow("Menu Canvas/Controls/Scheme", 1));
    EXPECT_EQ(*Config::motionControllers, Config::ControllerType::Virtual);
    EXPECT_FALSE(Shown("Menu Canvas/Controls/Axis Panel")) << "the virtual stick has no rows";
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Virtual Options"));
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Virtual Mapping"));
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Virtual Options/Stick Left"));
    EXPECT_FALSE(*Config::virtualPrimaryTriggerOnRight);
    ASSERT_TRUE(ui->SetSlider("Menu Canvas/Controls/Virtual Options/Deflection", 45));
    EXPECT_NEAR(*Config::virtualMaxDeflection, 45, 1);

    ASSERT_TRUE(ui->SelectRow("Menu Canvas/Controls/Scheme", 2));
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Gamepad Options"));
    EXPECT_TRUE(Shown("Menu Canvas/Controls/Axis Panel"));
    EXPECT_EQ(screen->buttons.size(), Config::gamepadControlData->size());
    // Compares pointers, not contents: the row must edit the pad table's own entry, or a binding
    // made here would not reach the active controls.
    EXPECT_EQ(Row(ShipControl::Pitch)->controlData, (*Config::gamepadControlDataByEnum)[size_t(ShipControl::Pitch)]);
    EXPECT_EQ(PrefStore::Current().GetInt("motionControllers"), 2);
}

TEST_F(ControlsScreenE2ETest, TheTestFlightSwapsTheMenuForOneShipAndTheMenuKeyBringsItBack) {
    OpenControls();
    // Flown twice, so that a return to the menu which leaves something behind shows up in the
    // second round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Test Flight"));
        EXPECT_FALSE(Shown("Menu Canvas"));
        EXPECT_FALSE(Config::isInMenu);
        GameObject* ship = PlayerSingleton::player.get().get();
        ASSERT_NE(ship, nullptr);
        Seconds(0.5f);
        // The argument true takes in inactive children, so the controller is found even if its
        // panel is switched off.
        auto* nav = ship->GetComponentInChildren<NavCompController>(true);
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->activePanel.get(), nav->tabMap[NavCompController::ActiveTab::System].get())
            << "the System tab leads back to the menu";
        // The ship flies on the pad's speed axis (the generic table's axis 4, pushed forward).
        auto* engine = ship->GetComponent<Engine>();
        ASSERT_NE(engine, nullptr);
        const float speed0 = engine->speed;
        InputState::SetAxis("Axis 4", -1);
        Seconds(1);
        InputState::SetAxis("Axis 4", 0);
        EXPECT_GT(engine->speed, speed0 + 5);
        // The generic pad's menu button.
        InputState::SetKey(KeyCode::JoystickButton10, true);
        NextFrame();
        InputState::SetKey(KeyCode::JoystickButton10, false);
        Frames(2);
        EXPECT_TRUE(Shown("Menu Canvas/Controls"));
        EXPECT_TRUE(Config::isInMenu);
        // The flown ship has to be gone as well as the menu back, so that the next round starts
        // without a player.
        EXPECT_EQ(PlayerSingleton::player.get().get(), nullptr);
    }
}

// Ticking split axes unbinds every control; left so, the next start binds the halves from the
// pad's table, and a reset with split axes on does too.
TEST_F(ControlsScreenE2ETest, SplitAxesTickedAndLeftFlyOnThePadsDefaultsAtTheNextStartAndAfterAReset) {
    OpenControls();
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Gamepad Options/Split Axes"));
    for (auto& [name, row] : screen->buttons)
        EXPECT_EQ(row->controlData->hardwareType, ShipControlData::Hardware::None) << name;

    NewWorld();
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({});
    NextFrame();
    // Config::Init isn't called by the test here: starting the menu has to be enough to fill the
    // unbound halves from the pad's table.
    OpenControls();
    ASSERT_TRUE(*Config::useSplitAxes);
    EXPECT_EQ(ui->TextOf("Menu Canvas/Controls/Axis Panel/Column 1/PitchDown/Control"),
              Row(ShipControl::PitchDown)->controlData->ToDisplayString());
    InputState::SetAxis("Axis 2", 0.7f);
    NextFrame();
    float raw = 0, mul = 0;
    // Asks for the full Pitch although only its halves are bound. The raw value and the multiplier
    // come back apart and just their product counts: 0.7 on the inverted axis gives -0.7.
    ASSERT_TRUE(Config::GetAxis(ShipControl::Pitch, raw, mul));
    EXPECT_FLOAT_EQ(raw * mul, -0.7f) << "the table's pitch: axis 2, inverted";
    // Centred before the next binding, since Bind accepts only one candidate in the dialog.
    InputState::SetAxis("Axis 2", 0);

    // Gives the reset something to undo: PitchUp has to go from K back to the table's Axis 2.
    Bind(ShipControl::PitchUp, Key(KeyCode::K), "K Positive");
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Reset"));
    EXPECT_EQ(Row(ShipControl::PitchUp)->controlData->axis, "Axis 2");
    EXPECT_EQ(Row(ShipControl::PrimaryFire)->controlData->keyCode, KeyCode::JoystickButton5);

    // The UI's pad click follows Use / Select as it is rebound.
    auto* module = ui->Get<PointerInputModule>("UI");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->gamepadClickKey, KeyCode::JoystickButton0);
    Bind(ShipControl::Tap, Key(KeyCode::JoystickButton7), "JoystickButton7");
    // The click key is checked one frame after the dialog has closed, giving the UI an update in
    // which to take over the new binding.
    ui->Frame();
    EXPECT_EQ(module->gamepadClickKey, KeyCode::JoystickButton7);
}

// A pad whose axis 3 rests at -1: the stuck-controls dialog lists it, OK ignores it at once (the
// roll bound to it is cleared, the capture dialog no longer lists it) and for the next start.
TEST_F(ControlsScreenE2ETest, AStuckAxisIsListedIgnoredAtOnceAndKeptOutOfTheCaptureDialog) {
    InputSystem::Current().SetJoystickNames({"Generic"});
    NextFrame();
    Config::Init();
    OpenControls();
    // The axis that sticks must be one that is in use, or the clearing of its binding further down
    // would prove nothing.
    ASSERT_EQ(Row(ShipControl::Roll)->controlData->axis, "Axis 3");
    InputState::SetAxis("Axis 3", -1);
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Stuck Controls"));
    EXPECT_FALSE(Shown("Menu Canvas/Controls"));
    // The dialog gets two more frames with the axis held at -1 before its list is read.
    ui->Frame();
    ui->Frame();
    EXPECT_EQ(ui->TextOf("Menu Canvas/Stuck Controls/Joystick"), "Generic");
    Transform* lines = Under("Menu Canvas/Stuck Controls/Lines")->transform();
    ASSERT_EQ(lines->childCount(), 1);
    EXPECT_EQ(lines->GetChild(0)->gameObject()->GetComponent<Text>()->text(), "Axis 3 Value -1.00");
    ASSERT_TRUE(ui->Click("Menu Canvas/Stuck Controls/OK"));
    EXPECT_TRUE(Shown("Menu Canvas/Controls"));
    EXPECT_EQ(*Config::ignoredControls, std::set<std::string>{"Axis 3"});
    EXPECT_EQ(Row(ShipControl::Roll)->controlData->hardwareType, ShipControlData::Hardware::None);
    EXPECT_EQ(ui->TextOf(PathOf(Row(ShipControl::Roll)) + "/Control"), "None");
    // Still stuck while the roll is rebound: only the axis moved is offered.
    InputState::SetAxis("Axis 3", -1);
    // Roll is a whole axis, so the dialog shows plain Axis 5 without a direction. The one
    // candidate Bind insists on proves that Axis 3, still at -1, is left out.
    Bind(ShipControl::Roll, [](bool on) { InputState::SetAxis("Axis 5", on ? 1 : 0); }, "Axis 5");

    NewWorld();
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic"});
    NextFrame();
    Config::Init();
    // Both halves of the choice survive the restart: the ignored axis and the roll's new binding.
    EXPECT_TRUE(Config::IgnoreControl("Axis 3"));
    EXPECT_EQ(Config::controlDataByEnum()[size_t(ShipControl::Roll)]->axis, "Axis 5");
}

// Without a controller the menu says so until a key is pressed; with one it says nothing.
TEST_F(ControlsScreenE2ETest, TheMenuWarnsOfAMissingControllerUntilAKeyIsPressed) {
    ASSERT_TRUE(LoadScene(Config::menuScene));
    Frames(2);
    EXPECT_TRUE(Shown("Menu Canvas/Joystick Warning"));
    EXPECT_TRUE(Shown("Menu Canvas/Missions Tab")) << "the menu stays usable under it";
    InputState::SetKey(KeyCode::A, true);
    NextFrame();
    InputState::SetKey(KeyCode::A, false);
    Frames(2);
    EXPECT_EQ(GameObject::Find("Joystick Check"), nullptr);
    // The dismissal is kept as a setting, apart from the Joystick Check object, which is gone from
    // the scene by now.
    EXPECT_TRUE(*Config::dismissedJoystickWarning);

    InputSystem::Current().SetJoystickNames({"Generic"});
    NextFrame();
    ASSERT_TRUE(LoadScene(Config::menuScene));
    Frames(2);
    EXPECT_FALSE(Shown("Menu Canvas/Joystick Warning"));
    EXPECT_EQ(GameObject::Find("Joystick Check"), nullptr);
}

// With a headset and motion controllers the dialog lists the controllers' features: a trigger
// pulled past half way, a thumbstick's direction, touch sensors only when asked for, and two
// at once without choosing for the player.
TEST_F(ControlsScreenE2ETest, WithMotionControllersTheDialogListsControllerFeatures) {
    NewWorld();
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    Config::Init();
    const XRInputDevice right = XRInputDevices::ConnectTouchController(XRHandedness::Right);
    OpenControls();
    ASSERT_EQ(*Config::motionControllers, Config::ControllerType::Motion);
    ConfigButtonParent* row = Row(ShipControl::PrimaryFire);
    ASSERT_NE(row, nullptr);
    auto* rt = row->GetComponent<RectTransform>();
    ASSERT_TRUE(ui->ClickAt(rt, rt->rect().center()));
    ASSERT_TRUE(Shown(kDialog + "/Touch Sensors"));
    // Fetched once and used to the end of the test, as the dialog stays open until the final OK.
    auto* list = Under(kDialog + "/Candidates")->GetComponent<ListView>();

    XRInputDevices::SetFeatureValue(right, "PrimaryTouch", true);
    // Just past the half-way mark of 0.5, so the trigger counts as pulled, while the touch set on
    // the line above must stay out of the list.
    XRInputDevices::SetFeatureValue(right, "Trigger", 0.6f);
    ui->Frame();
    ui->Frame();
    ASSERT_EQ(list->items().size(), 1u) << "the touch sensor and the tracking flag are left out";
    EXPECT_NE(list->items()[0].find("Trigger"), std::string::npos) << list->items()[0];
    EXPECT_EQ(list->selectedIndex(), 0);

    ASSERT_TRUE(ui->Click(kDialog + "/Touch Sensors"));
    // Clearing the list doesn't release anything: trigger and touch are still held, so they are
    // listed again together with the stick, which makes three.
    ASSERT_TRUE(ui->Click(kDialog + "/Clear List"));
    XRInputDevices::SetFeatureValue(right, "Primary2DAxis", Vector2{0, -0.9f});
    ui->Frame();
    ui->Frame();
    EXPECT_EQ(list->items().size(), 3u) << "trigger, touch sensor and the stick pulled back";
    EXPECT_EQ(list->selectedIndex(), -1) << "more than one: the player picks";
    // Row 2 is the third candidate, the stick. Its y of -0.9 is stored as the Y direction with
    // inverted set, as the checks below show.
    ASSERT_TRUE(ui->SelectRow(kDialog + "/Candidates", 2));
    ASSERT_TRUE(ui->Click(kDialog + "/OK"));
    EXPECT_EQ(row->controlData->xrFeatureName, "Primary2DAxis");
    EXPECT_EQ(row->controlData->xrAxisDirection, XrAxisDirection::Y);
    EXPECT_TRUE(row->controlData->inverted);
}

// With a headset the test flight shows the cockpit's control help: the scheme's bindings.
TEST_F(ControlsScreenE2ETest, TheHeadsetTestFlightShowsTheControlHelpWithTheActiveBindings) {
    NewWorld();
    Headset::Get().SimulateHeadset(true);
    NextFrame();
    Config::Init();
    OpenControls();
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Test Flight"));
    Frames(2);
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    Transform* help = ship->transform()->Find("Instruments/Control Help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->gameObject()->activeInHierarchy());
    const std::string text = help->Find("List")->gameObject()->GetComponent<Text>()->text();
    // The expected name comes from the live table, so the test follows the default binding if that
    // changes.
    const ShipControlData* fire = Config::controlDataByEnum()[size_t(ShipControl::PrimaryFire)];
    // The label is aligned left and the binding right. The zero line height keeps the line break
    // from moving down, so both are drawn on one line.
    EXPECT_NE(text.find("<align=left>Primary Fire<line-height=0>\n<align=right>" + fire->HardwareName()), std::string::npos)
        << text;
}

}  // namespace
