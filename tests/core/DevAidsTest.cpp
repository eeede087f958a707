// The development aids: the CPU and GPU governor stepping on the world's clock, the frame meter,
// the on-screen log and the screenshot's name and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "core/AdvancedFPS.h"
#include "core/AutoCpuGpuSpeed.h"
#include "core/BasicFps.h"
#include "core/Config.h"
#include "core/HighResScreenshot.h"
#include "core/LogToGUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

constexpr float kFast = 1.0f / 72, kSlow = 1.0f / 30;

class GovernorTest : public test::StartupTest {
protected:
    GovernorTest() {
        plat::Headset::Get().SimulateHeadset(true);
        gov = plat::GameObject::Create("Governor")->AddComponent<AutoCpuGpuSpeed>();
        Frames(1, kFast);
    }
    void Run(float seconds, float dt) { Frames(int(std::lround(seconds / dt)), dt); }
    // A level set now, its counting period starting with it: the state a change leaves.
    void StartAt(int level) {
        gov->SetLevel(level);
        gov->periodStartTime = plat::Time::time;
        gov->slowFramesThisPeriod = 0;
    }
    // Slow frames, then one fast one, so that the last slow frame is judged.
    void Slow(int n) {
        Frames(n, kSlow);
        Frames(1, kFast);
    }
    AutoCpuGpuSpeed* gov = nullptr;
};

TEST_F(GovernorTest, FourSlowFramesInAPeriodRaiseOnePairAndThreeDoNot) {
    EXPECT_EQ(gov->currentLevel, 6) << "it starts at the top";
    for (int slow : {3, 4}) {
        SCOPED_TRACE(slow);
        StartAt(3);
        Run(0.6f, kFast);  // past the half second a raise waits for
        gov->periodStartTime = plat::Time::time;
        Slow(slow);
        EXPECT_EQ(gov->currentLevel, slow == 4 ? 4 : 3);
    }
    EXPECT_EQ(plat::Headset::Get().cpuLevel(), 2);
    EXPECT_EQ(plat::Headset::Get().gpuLevel(), 2);
}

TEST_F(GovernorTest, ASlowFrameTooSoonAfterAChangeIsCountedAndTheNextRaises) {
    StartAt(3);
    Run(0.17f, kFast);
    Slow(4);  // the fourth about 0.3 s after the change
    EXPECT_EQ(gov->currentLevel, 3);
    EXPECT_EQ(gov->slowFramesThisPeriod, 4);
    Run(0.28f, kFast);
    Slow(1);  // 0.6 s after it
    EXPECT_EQ(gov->currentLevel, 4);
    EXPECT_EQ(gov->slowFramesThisPeriod, 0);
}

TEST_F(GovernorTest, QuietSpellsStepDownAtMostOnceInThreeSeconds) {
    StartAt(3);
    Run(3.5f, kFast);
    EXPECT_EQ(gov->currentLevel, 2);
    const double stepped = gov->lastLevelChangeTime;
    while (plat::Time::time < stepped + 2.95) Frames(1, kFast);
    EXPECT_EQ(gov->currentLevel, 2) << "a step down is a change: three more seconds";
    Run(1.5f, kFast);
    EXPECT_EQ(gov->currentLevel, 1);
    EXPECT_GT(gov->lastLevelChangeTime - stepped, 3.0);
}

// The transit scenes pin it to the lowest pair; power saving allows only that pair, and the
// level kept is the one in force, so a later step goes up from there.
TEST_F(GovernorTest, LowPerformanceAndPowerSavingHoldThePairAtZero) {
    StartAt(4);
    gov->set_HighPerformance(false);
    EXPECT_EQ(gov->currentLevel, 0);
    Run(0.6f, kFast);
    Slow(8);
    EXPECT_EQ(gov->currentLevel, 0);
    EXPECT_EQ(plat::Headset::Get().cpuLevel(), 0);

    gov->set_HighPerformance(true);
    EXPECT_EQ(gov->currentLevel, 6);
    plat::Headset::Get().SetPowerSaving(true);
    Frames(1, kFast);
    gov->SetLevel(5);
    EXPECT_EQ(gov->currentLevel, 0);
    EXPECT_EQ(plat::Headset::Get().gpuLevel(), 0);
    plat::Headset::Get().SetPowerSaving(false);
    Frames(1, kFast);
    gov->ChangeLevel(true);
    EXPECT_EQ(gov->currentLevel, 1);
}

TEST_F(GovernorTest, WithoutAHeadsetItRemovesItselfAndTheMeterShowsTheRateAndLevels) {
    Config::fps = true;
    auto* text = plat::GameObject::Create("Fps")->AddComponent<plat::Text>();
    auto* meter = text->gameObject()->AddComponent<BasicFps>();
    meter->text = text;
    Frames(3, kFast);
    EXPECT_EQ(text->text(), "72 3/3");

    plat::Headset::Get().SimulateHeadset(false);
    auto* lone = plat::GameObject::Create("Lone")->AddComponent<AutoCpuGpuSpeed>();
    plat::Ref<AutoCpuGpuSpeed> ref(lone);
    Frames(2, kFast);
    EXPECT_FALSE(ref.get());
}

// At 72 frames a second the 72 bar fills in 60 frames (full at 60) and is emptied once the
// second is over; the bars alternate colours.
TEST_F(GovernorTest, TheHistogramFillsTheBarOfTheRateAndEmptiesEachSecond) {
    Config::fps = true;
    plat::GameObject* go = plat::GameObject::Create("Histogram");
    go->SetActive(false);
    auto* histogram = go->AddComponent<AdvancedFPS>();
    histogram->barTemplate = plat::TemplateRef{"FpsBar"};
    plat::GameObject::Create("Bars")->transform()->SetParent(go->transform());
    go->transform()->GetChild(0)->gameObject()->AddComponent<plat::LayoutGroup>();
    go->SetActive(true);
    Frames(1, kFast);
    histogram->lastReset = plat::Time::time;
    ASSERT_TRUE(histogram->bars[72] && histogram->bars[73]);
    EXPECT_EQ(histogram->layoutGroup->transform()->childCount(), AdvancedFPS::MAX_FPS + 1);
    EXPECT_NE(histogram->bars[72]->color, histogram->bars[73]->color);
    Frames(31, kFast);  // a frame's duration is counted in the next frame
    EXPECT_NEAR(histogram->bars[72]->fillAmount(), 0.5f, 1e-6);
    Frames(30, kFast);
    EXPECT_EQ(histogram->counts[72], 60);
    EXPECT_EQ(histogram->bars[72]->fillAmount(), 1.0f);
    Frames(20, kFast);  // past the second
    EXPECT_LT(histogram->counts[72], 20);
    EXPECT_LT(histogram->bars[72]->fillAmount(), 0.34f);
}

class LogPanelTest : public test::StartupTest {
protected:
    LogPanelTest() {
        Config::Init();
        Config::log = true;
        plat::GameObject* go = plat::GameObject::Create("Log");
        text = go->AddComponent<plat::Text>();
        panel = go->AddComponent<LogToGUI>();
        panel->ui = text;
        Frames(1);
    }
    static int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }
    plat::Text* text = nullptr;
    LogToGUI* panel = nullptr;
};

TEST_F(LogPanelTest, TheTwentySecondEntryTakesTheFirstAndStackTracesCannotGrowIt) {
    for (int i = 1; i <= 21; ++i) panel->logParams.push_back({"entry " + std::to_string(i), "", plat::LogLevel::Warning});
    Frames(1);
    EXPECT_EQ(Lines(text->text()), 21);
    EXPECT_TRUE(std::regex_search(text->text(), std::regex(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} \[Warning\] entry 1\n)")));
    panel->logParams.push_back({"entry 22", "", plat::LogLevel::Error});
    Frames(1);
    EXPECT_EQ(Lines(text->text()), 21);
    EXPECT_EQ(text->text().find("entry 1\n"), std::string::npos);
    EXPECT_NE(text->text().find("[Error] entry 22\n"), std::string::npos);

    // With traces each entry is several lines; the oldest goes whole, so the text stays bounded.
    LogToGUI::showStack = true;
    for (int i = 0; i < 100; ++i) panel->logParams.push_back({"deep " + std::to_string(i), "a\nb\nc\n", plat::LogLevel::Error});
    Frames(1);
    const size_t size = text->text().size();
    EXPECT_EQ(Lines(text->text()), 21 * 5);
    EXPECT_EQ(text->text().find("deep 78\n"), std::string::npos);
    EXPECT_NE(text->text().find("deep 79\n"), std::string::npos);
    for (int i = 0; i < 100; ++i) panel->logParams.push_back({"deep " + std::to_string(i), "a\nb\nc\n", plat::LogLevel::Error});
    Frames(1);
    EXPECT_EQ(text->text().size(), size);
}

TEST_F(LogPanelTest, InfoMessagesAreDroppedWhileTheirSwitchIsOff) {
    plat::Log::Info("shown info");
    LogToGUI::infoLevel = false;
    plat::Log::Info("hidden info");
    plat::Log::Warning("shown warning");
    Frames(1);
    EXPECT_NE(text->text().find("[Log] shown info"), std::string::npos);
    EXPECT_EQ(text->text().find("hidden info"), std::string::npos);
    EXPECT_NE(text->text().find("[Warning] shown warning"), std::string::npos);
}

// Headless, with or without a camera, there is no frame to save: no file, a warning, never the
// success line.
TEST_F(LogPanelTest, AScreenshotIsNamedInTheScreenshotsFolderAndNoneIsWrittenWithoutAFrame) {
    const std::string name = HighResScreenshot::ScreenShotName("screen", 2560, 1440);
    EXPECT_TRUE(std::regex_match(name, std::regex(std::regex_replace(plat::Application::persistentDataPath(),
                                                                     std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                                                  R"(/Screenshots/screen_2560x1440_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << name;
    auto* shot = plat::GameObject::Create("Shot")->AddComponent<HighResScreenshot>();
    Frames(1);
    EXPECT_FALSE(shot->enabled()) << "off until enabled";
    shot->set_enabled(true);
    shot->TakeScreenshot();
    Frames(1);
    EXPECT_TRUE(log.Contains("No screenshot: no camera"));
    EXPECT_EQ(shot->lastPath, "");
    EXPECT_FALSE(std::filesystem::exists(plat::Application::persistentDataPath() + "/Screenshots"));
    EXPECT_FALSE(log.Contains("Took screenshot"));
}

}  // namespace
