// The desktop player's mouse on the game's own scenes, with no headset: motion (as the window
// writes it: "Mouse X" and "Mouse Y" at a tenth of a unit per pixel) carries the cursor onto the
// menu's Survival button or a nav computer tab, and the left button clicks it.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/pointer/GazePointerVisibility.h"
#include "cockpit/pointer/LockedMouseCursor.h"
#include "flight/PlayerSingleton.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "platform/ui/Button.h"
#include "core/Config.h"
#include "support/MissionTestSupport.h"
#include "platform/input/InputState.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Headset.h"

using namespace plat;

namespace {

class MenuCursorE2ETest : public test::MissionsTest {
protected:
    MenuCursorE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        NextFrame();
    }
    ~MenuCursorE2ETest() override { plat::InputState::ReleaseAll(); }

    // Moves the mouse as a player would, at most 30 pixels a frame, until the cursor is on the
    // centre of `target`; false when it does not get there.
    bool MoveMouseTo(LockedMouseCursor* mouse, plat::RectTransform* target) {
        plat::Transform* panel = mouse->ray()->parent();
        const plat::Vector3 goal = panel->InverseTransformPoint(target->worldCenter());
        for (int frames = 0; frames < 300; ++frames) {
            const plat::Vector3 at = mouse->ray()->localPosition();
            const float dx = goal.x - at.x, dy = goal.y - at.y;
            if (std::fabs(dx) < 2 && std::fabs(dy) < 2) {
                NextFrame();  // the pointer module sees the last position
                return true;
            }
            const float perPixel = mouse->movementSpeed * Config::cursorSensitivity / 72.0f * 0.1f;
            auto pixels = [&](float d) { return std::fmax(-30.0f, std::fmin(30.0f, d / perPixel)); };
            plat::InputState::SetAxis("Mouse X", 0.1f * pixels(dx));
            plat::InputState::SetAxis("Mouse Y", 0.1f * pixels(dy));
            NextFrame();
        }
        return false;
    }
    // The selector reads the button in a frame and the module acts on it as the next one starts.
    void ClickMouse() {
        plat::InputState::SetMouseButton(0, true);
        Frames(2);
        plat::InputState::SetMouseButton(0, false);
        Frames(2);
    }
    static bool Under(plat::GameObject* hit, plat::GameObject* widget) {
        for (plat::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == widget->transform()) return true;
        return false;
    }
};

TEST_F(MenuCursorE2ETest, TheMouseCarriesTheCursorOntoSurvivalAndClicksIt) {
    ASSERT_TRUE(LoadScene(Config::menuScene));
    NextFrame();
    plat::GameObject* button = plat::GameObject::Find("Menu Canvas/Missions/Survival");
    ASSERT_NE(button, nullptr);
    auto* mouse = plat::FindObjectOfType<LockedMouseCursor>();
    ASSERT_NE(mouse, nullptr);
    plat::Transform* ray = mouse->ray();
    ASSERT_NE(ray, nullptr);
    ASSERT_TRUE(MoveMouseTo(mouse, button->GetComponent<plat::RectTransform>()));
    auto* module = plat::EventSystem::current()->inputModule();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(Under(module->pointer().hit.get(), button));
    // The pad's tap button clicks too.
    const ShipControlData* tap = Config::gamepadControlDataByEnum->at(size_t(ShipControl::Tap));
    ASSERT_TRUE(tap && tap->hardwareType == ShipControlData::Hardware::Button);
    EXPECT_EQ(module->gamepadClickKey, tap->keyCode);
    // The player sees where: the dot shows on the button.
    plat::Transform* dot = module->cursor.get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->gameObject()->activeInHierarchy());
    EXPECT_TRUE(dot->GetComponent<GazePointerVisibility>()->visible());
    EXPECT_LT((dot->position() - module->pointer().worldPosition).magnitude(), 0.01f);

    ClickMouse();
    ASSERT_NE(registry().currentMission, nullptr);
    EXPECT_EQ(registry().currentMission->title, "Survival");
    EXPECT_TRUE(WaitForScene("In Warp"));
}


// In the cockpit of the flight test scene the cursor lies on the nav computer's screen: the
// UI event system stays on for it, the pointer is its ray, and a click on a tab's button shows
// that tab.
TEST_F(MenuCursorE2ETest, InTheCockpitTheCursorWorksTheNavComputer) {
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    Seconds(0.5f);  // the tabs are built
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    auto* mouse = ship->GetComponentInChildren<LockedMouseCursor>();
    ASSERT_NE(mouse, nullptr);
    Transform* screen = ship->transform()->Find("NavComp/Screen");
    ASSERT_TRUE(screen && mouse->ray());
    EXPECT_EQ(mouse->ray()->parent(), screen);
    auto* es = EventSystem::current();
    ASSERT_TRUE(es && es->inputModule());
    PointerInputModule* module = es->inputModule();
    EXPECT_EQ(module->source().kind, PointerSource::Kind::Ray);
    EXPECT_LT((module->source().ray.origin - mouse->ray()->position()).magnitude(), 1e-4f);

    // The tab buttons, whatever their layout: the one the cursor lands on is the one clicked.
    auto* nav = screen->gameObject()->GetComponent<NavCompController>();
    ASSERT_NE(nav, nullptr);
    NavCompTab* warp = nullptr;
    for (auto& [id, tab] : nav->tabMap)
        if (id == NavCompController::ActiveTab::Warp) warp = tab.get();
    ASSERT_TRUE(warp && warp->button);
    ASSERT_TRUE(MoveMouseTo(mouse, warp->button->GetComponent<RectTransform>()));
    GameObject* hit = module->pointer().hit.get();
    NavCompTab* landed = nullptr;
    for (auto& [id, tab] : nav->tabMap)
        if (tab && tab->button && Under(hit, tab->button->gameObject())) landed = tab.get();
    ASSERT_NE(landed, nullptr) << "the cursor is on no tab button";
    // The dot is there, shown.
    Transform* dot = module->cursor.get();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->gameObject()->name(), "GazePointer");
    EXPECT_TRUE(dot->gameObject()->activeInHierarchy());
    EXPECT_LT((dot->position() - module->pointer().worldPosition).magnitude(), 0.01f);
    ASSERT_FALSE(landed->gameObject()->activeSelf()) << "another tab shows at first";
    ClickMouse();
    EXPECT_TRUE(landed->gameObject()->activeSelf());
    for (auto& [id, tab] : nav->tabMap)
        if (tab.get() != landed) {
            EXPECT_FALSE(tab->gameObject()->activeSelf()) << int(id);
        }
}

}  // namespace
