// The desktop player's way into survival: on the game's own menu, with no headset, mouse motion
// (as the window writes it: "Mouse X" and "Mouse Y" at a tenth of a unit per pixel) carries the
// cursor onto the Survival button and the left button clicks it.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/GazePointerVisibility.h"
#include "cockpit/LockedMouseCursor.h"
#include "core/Config.h"
#include "missions/MissionTestSupport.h"
#include "platform/input/InputState.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/Headset.h"

namespace {

class MenuCursorE2ETest : public test::MissionsTest {
protected:
    MenuCursorE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        NextFrame();
    }
    ~MenuCursorE2ETest() override { plat::InputState::ReleaseAll(); }
};

TEST_F(MenuCursorE2ETest, TheMouseCarriesTheCursorOntoSurvivalAndClicksIt) {
    ASSERT_TRUE(LoadScene(Config::menuScene));
    NextFrame();
    plat::GameObject* button = plat::GameObject::Find("Menu Canvas/Missions/Survival");
    plat::GameObject* canvas = plat::GameObject::Find("Menu Canvas");
    ASSERT_TRUE(button && canvas);
    auto* mouse = plat::FindObjectOfType<LockedMouseCursor>();
    ASSERT_NE(mouse, nullptr);
    plat::Transform* ray = mouse->ray();
    ASSERT_NE(ray, nullptr);
    // Where the button's centre is on the canvas, in the canvas's own units.
    const plat::Vector3 goal =
        canvas->transform()->InverseTransformPoint(button->GetComponent<plat::RectTransform>()->worldCenter());

    // Move the mouse as a player would: at most 30 pixels a frame, towards the button until the
    // cursor is on it.
    int frames = 0;
    for (; frames < 300; ++frames) {
        const plat::Vector3 at = ray->localPosition();
        const float dx = goal.x - at.x, dy = goal.y - at.y;
        if (std::fabs(dx) < 2 && std::fabs(dy) < 2) break;
        const float perPixel = mouse->movementSpeed * Config::cursorSensitivity / 72.0f * 0.1f;
        auto pixels = [&](float d) { return std::fmax(-30.0f, std::fmin(30.0f, d / perPixel)); };
        plat::InputState::SetAxis("Mouse X", 0.1f * pixels(dx));
        plat::InputState::SetAxis("Mouse Y", 0.1f * pixels(dy));
        NextFrame();
    }
    ASSERT_LT(frames, 300) << "the cursor did not reach the button";
    NextFrame();  // the pointer module sees the last position

    auto* module = plat::EventSystem::current()->inputModule();
    ASSERT_NE(module, nullptr);
    plat::GameObject* over = module->pointer().hit.get();
    bool onButton = false;
    for (plat::Transform* t = over ? over->transform() : nullptr; t; t = t->parent())
        onButton |= t == button->transform();
    EXPECT_TRUE(onButton);
    // The player sees where: the dot shows on the button.
    plat::Transform* dot = module->cursor.get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->gameObject()->activeInHierarchy());
    EXPECT_TRUE(dot->GetComponent<GazePointerVisibility>()->visible());
    EXPECT_LT((dot->position() - module->pointer().worldPosition).magnitude(), 0.01f);

    // The selector reads the button in a frame and the module acts on it as the next one starts.
    plat::InputState::SetMouseButton(0, true);
    Frames(2);
    plat::InputState::SetMouseButton(0, false);
    Frames(2);
    ASSERT_NE(registry().currentMission, nullptr);
    EXPECT_EQ(registry().currentMission->title, "Survival");
    EXPECT_TRUE(WaitForScene("In Warp"));
}

}  // namespace
