// The shipped player ship's nav computer arm: its swing between the poses, the NavComp control
// that turns the flat-screen view onto it and calls it back, and the dashboard button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cockpit/displays/MonitorHudHelper.h"
#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "missions/navcomp/NavCompControl.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;
using Pos = NavCompControl::Position;

namespace {

// Hears the arm's animation events beside the arm's own receiver.
class ArmEventProbe : public Behaviour {
public:
    KORVANE_COMPONENT(ArmEventProbe)
    int opened = 0, closed = 0;
    void OnOpened() { ++opened; }
    void OnClosed() { ++closed; }
};
RegisterType<ArmEventProbe> regArmProbe("ArmEventProbe", [](TypeBuilder<ArmEventProbe>& t) {
    t.Bind("OnOpened", &ArmEventProbe::OnOpened);
    t.Bind("OnClosed", &ArmEventProbe::OnClosed);
});

class NavCompOpenerTest : public test::StartupTest {
protected:
    NavCompOpenerTest() {
        // A flat screen and a pad whose defaults bind the NavComp control (button 9).
        Headset::Get().SimulateHeadset(false);
        InputSystem::Current().SetJoystickNames({"Xbox Wireless Controller"});
        NextFrame();
        Config::Init();
        PlayerSaveState::ResetToDefaults();
        ship = Instantiate("PlayerShip4");
        Seconds(0.3f);
        arm = ship->GetComponentInChildren<NavCompControl>(true);
        probe = arm->gameObject()->AddComponent<ArmEventProbe>();
        view = ship->transform()->Find("NavCompView")->gameObject();
        hud = ship->transform()->Find("FlatScreenHud/Hud")->gameObject();
        screen = ship->transform()->Find("NavComp/Screen")->gameObject()->GetComponent<Canvas>();
    }
    ~NavCompOpenerTest() override { InputState::ReleaseAll(); }

    void PressNavComp() {
        const KeyCode key = Config::JoystickButton(0, 9);
        InputState::SetKey(key, true);
        NextFrame();
        InputState::SetKey(key, false);
        NextFrame();
    }
    void ExpectPose(Vector3 position, Vector3 euler, const char* what) const {
        const Transform* t = arm->transform();
        EXPECT_LT((t->localPosition() - position).magnitude(), 1e-4f) << what;
        EXPECT_GT(std::fabs(Quaternion::Dot(t->localRotation(), Quaternion::Euler(euler))), 1 - 1e-6f) << what;
    }
    void ExpectDown(const char* what) const { ExpectPose({0.4f, 0.17f, 1.0f}, {44, 64, 0}, what); }
    void ExpectUp(const char* what) const { ExpectPose({0.72f, 1.0f, 0.85f}, {-70, 80, 0}, what); }
    // The view is on the screen: its camera on, drawing the canvases, the text HUD out of the way.
    void ExpectFocus(bool on, const char* what) const {
        EXPECT_EQ(arm->navCompActive, on) << what;
        EXPECT_EQ(view->activeSelf(), on) << what;
        EXPECT_EQ(hud->activeSelf(), !on) << what;
        EXPECT_EQ(screen->eventCamera(), on ? view->GetComponent<Camera>() : Camera::main()) << what;
    }

    GameObject* ship;
    NavCompControl* arm;
    ArmEventProbe* probe;
    GameObject* view;
    GameObject* hud;
    Canvas* screen;
};

TEST_F(NavCompOpenerTest, TheArmSwingsUpWhenClosedAndTheNavCompControlLooksAtItAndCallsItBack) {
    ASSERT_EQ(arm->navcompCameras.size(), 1u);
    EXPECT_EQ(arm->State(), Pos::Open);
    ExpectDown("a new mission starts with the arm down");
    ExpectFocus(false, "at start");
    EXPECT_NE(view->GetComponent<Camera>()->depth, 0);

    arm->CloseNavCompIfOpen();
    EXPECT_EQ(arm->State(), Pos::Closing);
    Seconds(0.3f);
    const Vector3 halfway = arm->transform()->localPosition();
    EXPECT_GT(halfway.y, 0.4f) << "on its way up";
    EXPECT_LT(halfway.y, 0.9f);
    Seconds(0.5f);
    EXPECT_EQ(arm->State(), Pos::Closed);
    EXPECT_EQ(probe->closed, 1);
    ExpectUp("closed");

    // The press that turns the view onto the screen brings a closed arm down into it.
    PressNavComp();
    ExpectFocus(true, "after the first press");
    EXPECT_EQ(arm->State(), Pos::Opening);
    Seconds(0.8f);
    EXPECT_EQ(arm->State(), Pos::Open);
    EXPECT_EQ(probe->opened, 1);
    ExpectDown("opened again");

    // Closed while looked at, the press that looks away leaves it closed.
    arm->CloseNavCompIfOpen();
    Seconds(0.8f);
    EXPECT_EQ(probe->closed, 2);
    PressNavComp();
    ExpectFocus(false, "after the second press");
    Seconds(0.8f);
    EXPECT_EQ(arm->State(), Pos::Closed);
    ExpectUp("still closed");

    // The dashboard's button calls it back without touching the view; pressed again while the arm
    // is on its way or open it does nothing more.
    Button* nav = ship->transform()->Find("Instruments/NavButton/Canvas/Button")->gameObject()->GetComponent<Button>();
    ASSERT_NE(nav, nullptr);
    nav->OnPointerClick(PointerEventData{});
    EXPECT_EQ(arm->State(), Pos::Opening);
    Seconds(0.8f);
    nav->OnPointerClick(PointerEventData{});
    Seconds(0.8f);
    EXPECT_EQ(arm->State(), Pos::Open);
    EXPECT_EQ(probe->opened, 2);
    ExpectDown("called back by the button");
    ExpectFocus(false, "the button leaves the view alone");
}

}  // namespace
