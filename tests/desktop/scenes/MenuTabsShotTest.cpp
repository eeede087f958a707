// The settings and library tabs of the main menu as the window draws them: the rows' names, the
// sliders' fill and the manual's text where their projections say.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/AdvancedFPS.h"
#include "core/Config.h"
#include "core/HighResScreenshot.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"
#include "support/UiDriver.h"

using namespace plat;

namespace {

constexpr int kW = 640, kH = 360;

class MenuTabsShotTest : public test::StartupTest {
protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
        std::string why;
        ASSERT_TRUE(DesktopSystem::Open(world(), {kW, kH, false, false}, why)) << why;
        Application::SetHeadless(false);
        Headset::Get().SimulateHeadset(false);
    }
    ~MenuTabsShotTest() override {
        if (pixels_) stbi_image_free(pixels_);
        InputState::ReleaseAll();
    }
    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) {
        auto path = std::filesystem::temp_directory_path() / ("korvane-tabs-" + std::to_string(::getpid()) + ".png");
        std::string why;
        ASSERT_TRUE(world().FindSystem<DesktopSystem>()->SaveScreenshot(path.string(), why)) << why;
        int n = 0;
        if (pixels_) stbi_image_free(pixels_);
        pixels_ = stbi_load(path.string().c_str(), &w_, &h_, &n, 3);
        if (const char* dir = std::getenv("KORVANE_SHOT_DIR")) {
            std::error_code ec;
            std::filesystem::copy_file(path, std::filesystem::path(dir) / keep,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        std::filesystem::remove(path);
        ASSERT_NE(pixels_, nullptr);
    }
    // Pixels within r of where a widget's point lands on screen that pass `test`.
    template <class F>
    int Count(const RectTransform* rt, Vector2 local, int r, F test) const {
        const Vector3 at = Camera::main()->WorldToScreenPoint(rt->LocalToWorld(local));
        int n = 0;
        for (int y = int(at.y) - r; y <= int(at.y) + r; ++y)
            for (int x = int(at.x) - r; x <= int(at.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
                const unsigned char* p = pixels_ + (size_t(h_ - 1 - y) * size_t(w_) + size_t(x)) * 3;
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }
    static bool Lit(int r, int g, int b) { return r + g + b > 450; }

    unsigned char* pixels_ = nullptr;
    int w_ = 0, h_ = 0;
};

TEST_F(MenuTabsShotTest, TheSettingsTabShowsItsRowsWithTheirValues) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Settings Tab"));
    Frames(3);
    Capture("settings.png");
    const std::string panel = "Menu Canvas/Settings/";
    for (const char* row : {"Flight/Difficulty", "Sound/Menu Music", "View/Dust/Control"}) {
        SCOPED_TRACE(row);
        auto* label = ui.Get<Text>(panel + row + "/Label");
        ASSERT_NE(label, nullptr);
        const RectTransform* rt = label->rectTransform();
        EXPECT_GT(Count(rt, {rt->rect().xMin() + 30, rt->rect().center().y}, 6, Lit), 4) << "its name is drawn";
    }
    // The difficulty slider at "Normal", the middle of its five rows: filled to its middle, not
    // past it.
    auto* slider = ui.Get<Slider>(panel + "Flight/Difficulty/Control");
    const RectTransform* track = slider->rectTransform();
    auto fill = [](int r, int g, int b) { return b > 150 && r < 120 && g > 100; };
    EXPECT_GT(Count(track, {track->rect().xMin() + 0.25f * track->rect().width, track->rect().center().y}, 3, fill), 10);
    EXPECT_EQ(Count(track, {track->rect().xMin() + 0.85f * track->rect().width, track->rect().center().y}, 3, fill), 0);
}

TEST_F(MenuTabsShotTest, TheLibraryShowsTheQuickStartThenTheManual) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Click("Menu Canvas/Library Tab"));
    Frames(3);
    Capture("quick-start.png");
    const std::string lib = "Menu Canvas/Library/";
    const RectTransform* quick = ui.Get<Text>(lib + "Quick Start/Text")->rectTransform();
    EXPECT_GT(Count(quick, {quick->rect().xMin() + 40, quick->rect().yMax() - 10}, 8, Lit), 4);
    ASSERT_TRUE(ui.Click(lib + "Quick Start/Close"));
    Frames(3);
    Capture("manual.png");
    // The first section's button and its text, drawn where they stand.
    Transform* column = GameObject::Find(lib + "Manual/Sections")->transform();
    ASSERT_GT(column->childCount(), 0);
    const RectTransform* first = column->GetChild(0)->gameObject()->GetComponentInChildren<Text>()->rectTransform();
    EXPECT_GT(Count(first, {first->rect().xMin() + 20, first->rect().center().y}, 6, Lit), 4) << "the first button";
    const RectTransform* text = ui.Get<Text>(lib + "Manual/View/Text")->rectTransform();
    EXPECT_GT(Count(text, {text->rect().xMin() + 40, text->rect().yMax() - 10}, 8, Lit), 4) << "the heading";
    EXPECT_GT(Count(text, {text->rect().xMin() + 200, text->rect().yMax() - 60}, 10, Lit), 4) << "the first lines";
}

// A mission button's tip shows under it once the pointer has rested there 2 s, drawn over the
// menu at the menu's own text size also when the view settings scale the camera rig.
TEST_F(MenuTabsShotTest, AMissionButtonShowsItsTipUnderItAfterTheRest) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Config::scale = 1.5f;
    Frames(2);
    ASSERT_FLOAT_EQ(GameObject::Find("Menu Camera")->transform()->localScale().x, 1.5f);
    test::UiDriver ui(world());
    ASSERT_TRUE(ui.Hover("Menu Canvas/Missions/Tutorial"));
    GameObject* tips = GameObject::Find("Menu Camera/Tool Tips");
    ASSERT_NE(tips, nullptr);
    GameObject* tip = tips->transform()->GetChild(0)->gameObject();  // hidden till shown
    for (int i = 0; i < 136; ++i) ui.Frame();  // 1.9 s
    EXPECT_FALSE(tip->activeSelf()) << "shown before the rest";
    for (int i = 0; i < 10; ++i) ui.Frame();
    ASSERT_TRUE(tip->activeSelf());
    Frames(2);
    Capture("tool-tip.png");
    auto* label = ui.Get<Text>("Menu Camera/Tool Tips/Canvas/Label");
    EXPECT_EQ(label->text(), "Learn to fly, aim and use the nav computer");
    const RectTransform* rt = label->rectTransform();
    EXPECT_GT(Count(rt, {rt->rect().xMin() + 60, rt->rect().center().y}, 6, Lit), 4) << "its text is drawn";
    EXPECT_NEAR(label->transform()->lossyScale().x, 0.0025f, 1e-6f) << "at the menu's own size";
}

// S with the screenshot tool enabled: the next frame drawn, without what is tagged to be left
// out, as a PNG of the window's size in the data folder's "Screenshots" folder, made for it.
TEST_F(MenuTabsShotTest, TheScreenshotKeySavesTheFrameIntoTheScreenshotsFolder) {
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    const std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath()) / "Screenshots";
    std::filesystem::remove_all(folder);
    GameObject* version = GameObject::Find("Menu Canvas/Version");
    ASSERT_NE(version, nullptr);
    version->set_tag(HighResScreenshot::kHideTag);
    auto* shot = GameObject::Create("Shot")->AddComponent<HighResScreenshot>();
    shot->set_enabled(true);
    InputState::SetKey(KeyCode::S, true);
    Frames(1);
    InputState::SetKey(KeyCode::S, false);
    EXPECT_FALSE(version->activeSelf()) << "left out of the frame drawn";
    Frames(1);
    EXPECT_TRUE(version->activeSelf()) << "and back";
    ASSERT_NE(shot->lastPath, "");
    EXPECT_EQ(std::filesystem::path(shot->lastPath).parent_path(), folder);
    EXPECT_NE(shot->lastPath.find("/screen_640x360_"), std::string::npos) << shot->lastPath;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(shot->lastPath.c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The version label's place, lower left, is the canvas's dark backdrop only.
    int lit = 0;
    for (int y = 290; y < 310; ++y)
        for (int x = 100; x < 200; ++x) {
            const unsigned char* p = png + (size_t(y) * size_t(w) + size_t(x)) * 3;
            if (p[0] + p[1] + p[2] > 450) ++lit;
        }
    EXPECT_EQ(lit, 0);
    if (const char* dir = std::getenv("KORVANE_SHOT_DIR")) {
        std::error_code ec;
        std::filesystem::copy_file(shot->lastPath, std::filesystem::path(dir) / "screenshot-key.png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    stbi_image_free(png);
    EXPECT_TRUE(log.Contains("Took screenshot to: " + shot->lastPath));
}

// With the developer's switches on, the menu shows the frame-rate meter and histogram along its
// foot and the log over its right half.
TEST_F(MenuTabsShotTest, TheDeveloperSwitchesShowTheMetersAndTheLog) {
    Config::Init();
    Config::fps = true;
    Config::log = true;
    ASSERT_TRUE(LoadScene("Menu2021", 200));
    Frames(2);
    Log::Warning("a warning for the panel");
    const std::string aids = "Developer Aids/";
    auto* histogram = GameObject::Find(aids + "Histogram")->GetComponent<AdvancedFPS>();
    ASSERT_NE(histogram, nullptr);
    histogram->lastReset = Time::time;  // a second starts now
    Frames(61);  // 60 frames at 72 a second fill the 72 bar
    Capture("developer-aids.png");
    test::UiDriver ui(world());
    auto* fps = ui.Get<Text>(aids + "Fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->text(), "72 3/3");  // the levels the governor set before it left
    const RectTransform* f = fps->rectTransform();
    auto yellow = [](int r, int g, int b) { return r > 180 && g > 140 && b < 120; };
    EXPECT_GT(Count(f, {f->rect().xMin() + 10, f->rect().center().y}, 8, yellow), 4) << "the meter";
    const RectTransform* bar = histogram->bars[72]->rectTransform();
    auto green = [](int r, int g, int b) { return g > 120 && r < 120 && b < 120; };
    EXPECT_GT(Count(bar, bar->rect().center(), 2, green), 2) << "the 72 bar";
    auto* log = ui.Get<Text>(aids + "Log/Text");
    EXPECT_NE(log->text().find("[Warning] a warning for the panel"), std::string::npos);
}

}  // namespace
