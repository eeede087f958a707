// A desktop player without a game controller sets up the keyboard and mouse on the menu's
// controls screen, the bindings are still there at the next start, and the ship then flies,
// turns and fires in "Deep Space" on them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cockpit/controls/ChooseControl.h"
#include "cockpit/controls/ConfigButtonParent.h"
#include "cockpit/controls/GamepadConfig.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/Weapon.h"
#include "support/MissionTestSupport.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/xr/Headset.h"
#include "support/UiDriver.h"

using namespace plat;

namespace {

const std::string kDialog = "Menu Canvas/Choose Control";

class ControlsScreenE2ETest : public test::MissionsTest {
protected:
    ControlsScreenE2ETest() {
        Headset::Get().SimulateHeadset(false);
        InputSystem::Current().SetJoystickNames({});
        NextFrame();
    }
    ~ControlsScreenE2ETest() override { InputState::ReleaseAll(); }

    void OpenControls() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Controls Tab"));
        screen = ui->Get<GamepadConfig>("Menu Canvas/Controls");
        ASSERT_NE(screen, nullptr);
    }
    ConfigButtonParent* Row(ShipControl c) {
        auto it = screen->buttons.find(ShipControlData::Mnemonic(c));
        return it == screen->buttons.end() ? nullptr : it->second.get();
    }
    // Clicks the control's row, does what `act` does with the dialog open and takes the one
    // candidate it lists.
    template <class Act>
    void Bind(ShipControl c, Act act, const std::string& shown) {
        SCOPED_TRACE(ShipControlData::Mnemonic(c));
        ConfigButtonParent* row = Row(c);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->gameObject()->activeInHierarchy());
        auto* rt = row->GetComponent<RectTransform>();
        ASSERT_TRUE(ui->ClickAt(rt, rt->rect().center()));
        ASSERT_FALSE(screen->gameObject()->activeSelf());
        act(true);
        ui->Frame();
        act(false);
        ui->Frame();
        auto* list = ui->Get<ListView>(kDialog + "/Candidates");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->items().size(), 1u);
        EXPECT_EQ(list->items()[0], shown);
        EXPECT_EQ(list->selectedIndex(), 0);  // a single candidate is taken at once
        ASSERT_TRUE(ui->Click(kDialog + "/OK"));
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_EQ(ui->TextOf(PathOf(row) + "/Control"), shown);
    }
    static std::string PathOf(ConfigButtonParent* row) {
        std::string path;
        for (Transform* t = row->transform(); t; t = t->parent())
            path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    static auto Key(KeyCode k) {
        return [k](bool down) { InputState::SetKey(k, down); };
    }
    static auto MouseX(float v) {
        return [v](bool moving) { InputState::SetAxis("Mouse X", moving ? v : 0); };
    }

    std::unique_ptr<test::UiDriver> ui;
    GamepadConfig* screen = nullptr;
};

TEST_F(ControlsScreenE2ETest, KeysAndTheMouseBoundOnTheScreenFlyAimAndFireTheShipAfterARestart) {
    OpenControls();
    ASSERT_FALSE(*Config::useSplitAxes);
    ASSERT_EQ(screen->buttons.size(), Config::controlData().size());
    ASSERT_TRUE(ui->Click("Menu Canvas/Controls/Split Axes"));
    ASSERT_TRUE(ui->Get<Toggle>("Menu Canvas/Controls/Split Axes")->isOn());
    ASSERT_TRUE(*Config::useSplitAxes);
    // Every control is unbound, the full axes' rows give way to the half axes'.
    ASSERT_NE(Row(ShipControl::Pitch), nullptr);
    EXPECT_FALSE(Row(ShipControl::Pitch)->gameObject()->activeSelf());
    EXPECT_EQ(Row(ShipControl::PrimaryFire)->controlData->hardwareType, ShipControlData::Hardware::None);

    Bind(ShipControl::PitchUp, Key(KeyCode::K), "K Positive");
    Bind(ShipControl::PitchDown, Key(KeyCode::I), "I Positive");
    Bind(ShipControl::YawLeft, MouseX(-1), "Mouse X Negative");
    Bind(ShipControl::YawRight, MouseX(1), "Mouse X Positive");
    Bind(ShipControl::SpeedUp, Key(KeyCode::W), "W Positive");
    Bind(ShipControl::SpeedDown, Key(KeyCode::S), "S Positive");
    Bind(ShipControl::PrimaryFire, Key(KeyCode::Space), "Space");
    // A key already in use moves to the control it is bound to now.
    Bind(ShipControl::SecondaryFire, Key(KeyCode::W), "W");
    EXPECT_EQ(Row(ShipControl::SpeedUp)->controlData->hardwareType, ShipControlData::Hardware::None);
    Bind(ShipControl::SpeedUp, Key(KeyCode::E), "E Positive");

    // The next start: a new world on the same store.
    NewWorld();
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
    const Vector3 right = ship->transform()->right();
    for (int i = 0; i < 72; ++i) {
        InputState::SetAxis("Mouse X", 1);
        NextFrame();
    }
    InputState::SetAxis("Mouse X", 0);
    NextFrame();
    EXPECT_GT(Vector3::Dot(ship->transform()->forward(), right), 0.05f) << "the mouse should yaw right";

    Weapon* gun = nullptr;
    for (Weapon* w : ship->GetComponentsInChildren<Weapon>())
        if (w->primary && !gun) gun = w;
    ASSERT_NE(gun, nullptr);
    const double before = gun->lastFireTime;
    InputState::SetKey(KeyCode::Space, true);
    Frames(10);
    InputState::SetKey(KeyCode::Space, false);
    EXPECT_GT(gun->lastFireTime, before) << "Space should fire the guns";
}

}  // namespace
