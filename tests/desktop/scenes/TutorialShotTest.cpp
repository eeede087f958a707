// A tutorial instruction as the flat-screen pilot sees it: the radio's line across the bottom of
// the view in the hangar, naming the select-target control as the pad binds it.
#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "core/controls/ShipControlData.h"
#include "desktop/scenes/WindowShot.h"
#include "missions/Tutorial.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterConsole.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "support/MissionTestSupport.h"

namespace {

constexpr int kW = 640, kH = 360;

class TutorialShotTest : public test::MissionsTest {
protected:
    void SetUp() override {
        test::WindowShot::Open(world(), kW, kH);
        if (IsSkipped() || HasFatalFailure()) return;
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        plat::SceneManager::SetBuildTimeSlice(1e6);
    }
    ~TutorialShotTest() override { plat::InputState::ReleaseAll(); }
    // The console that shows its line, and the line it shows.
    static plat::Text* Shown(std::string& key) {
        for (ChatterConsole* c : plat::FindObjectsOfType<ChatterConsole>())
            if (c->text.get() && c->current) {
                key = c->current->key;
                return c->text.get();
            }
        return nullptr;
    }

    test::WindowShot shot_;
};

TEST_F(TutorialShotTest, TheSelectTargetInstructionReadsAcrossTheBottomOfTheView) {
    ASSERT_NE(registry().StartMission(std::string(Tutorial::kTitle)), nullptr);
    ASSERT_TRUE(WaitForScene("Base", 400));
    std::string key;
    plat::Text* text = nullptr;
    // Coarse steps while the ship sits in the hangar: each frame drawn costs.
    for (int i = 0; i < 10 * 25 && key != "SelectTarget"; ++i) {
        Frames(1, 0.1f);
        text = Shown(key);
    }
    ASSERT_EQ(key, "SelectTarget");
    Frames(3);
    const std::string bound =
        Config::controlDataByEnum()[size_t(ShipControl::SelectTarget)]->ToDisplayString();
    EXPECT_NE(text->text().find("select target (" + bound + ")"), std::string::npos) << text->text();
    shot_.Read(world(), "tutorial-select-target.png", kW, kH);

    // White text in the band 100 above the bottom, 500 wide in the middle (the HUD's 1920 x 1080
    // layout at a third); none of it in the same band's outer quarters, where the line is not.
    auto white = [](const test::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    int inBand = 0, outside = 0;
    for (int y = 100; y < 133; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!white(shot_.At(float(x), float(y)))) continue;
            (x > kW / 2 - 250 && x < kW / 2 + 250 ? inBand : outside) += 1;
        }
    }
    EXPECT_GT(inBand, 150) << "the line's letters";
    EXPECT_LT(outside, inBand / 10);
}

}  // namespace
