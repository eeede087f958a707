// The main menu's settings tab, driven as a player would: the shipped scene's rows, each change
// in force at once and again after a restart on the same data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "missions/menu/AVConfig.h"
#include "platform/engine/core/GameObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"
#include "support/UiDriver.h"

namespace {

const std::string kPanel = "Menu Canvas/Settings/";

class SettingsScreenTest : public test::StartupTest {
protected:
    void OpenSettings() {
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        ui = std::make_unique<test::UiDriver>(world());
        ASSERT_TRUE(ui->Click("Menu Canvas/Settings Tab"));
        NextFrame();
        screen = ui->Get<AVConfig>("Menu Canvas/Settings");
        ASSERT_NE(screen, nullptr);
    }
    plat::Slider* SliderAt(const std::string& row) { return ui->Get<plat::Slider>(kPanel + row + "/Control"); }
    plat::Toggle* ToggleAt(const std::string& row) { return ui->Get<plat::Toggle>(kPanel + row + "/Control"); }
    static bool Shown(const std::string& path) {
        plat::GameObject* go = plat::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }

    std::unique_ptr<test::UiDriver> ui;
    AVConfig* screen = nullptr;
};

// Every row the flat screen shows, moved away from its default: the setting changes at once, and
// the value survives a restart. The keys are the stored ones, so a setter that forgot to store
// shows as a default after the restart.
TEST_F(SettingsScreenTest, EachRowChangedIsInForceAtOnceAndAtTheNextStart) {
    OpenSettings();
    struct Row {
        const char* row;
        float slider;  // a toggle row is flipped instead
        std::function<bool()> holds;
    };
    const std::vector<Row> rows = {
        {"Flight/Difficulty", 4, [] { return Config::difficultyIndex == 4; }},
        {"Flight/Field of View", 100, [] { return Config::fov == 100.0f; }},
        {"Flight/Dead Zone", 0.25f, [] { return Config::deadZone == 0.25f; }},
        {"Flight/Response", 2, [] { return Config::accelerationIndex == 2; }},
        {"Flight/Ramp Time", 0.5f, [] { return Config::timeAccel == 0.5f; }},
        {"Flight/Sensitivity", 15, [] { return Config::sensitivity == 1.5f && Config::invSensitivity == 1 / 1.5f; }},
        {"Sound/Menu Music", 0.4f, [] { return Config::menuMusic == 0.4f; }},
        {"Sound/In-Game Music", 0.05f, [] { return Config::inGameMusic == 0.05f; }},
        {"Sound/Voice Volume", 0.5f, [] { return Config::voiceVolume == 0.5f; }},
        {"Sound/Voice Chat", -1, [] { return !Config::voiceChat; }},
        {"Sound/Push To Talk", -1, [] { return !Config::voicePushToTalk; }},
        // One step of anti-aliasing is two samples, in the renderer too.
        {"Sound/Anti-Aliasing", 1, [] { return Config::aa == 2 && plat::QualitySettings::antiAliasing() == 2; }},
        {"Sound/Resolution", 4, [] { return Config::resolutionIndex == 4 && Config::ResolutionScale() == 0.8f + 0.4f; }},
        {"Sound/Max Res In Menu", -1, [] { return *Config::maxResInMenu; }},
        {"Sound/Materials", 2, [] { return Config::goodMaterials == 2; }},
        {"Sound/Effects", 0, [] { return Config::effectQuality == 0; }},
        {"View/Pilot", -1, [] { return *Config::pilot; }},
        {"View/Cockpit Glass", -1, [] { return *Config::cockpitGlass; }},
        {"View/Dust", -1, [] { return !Config::dust; }},
        {"View/Chromatic", -1, [] { return *Config::chromatic; }},
    };
    // The anti-aliasing default is two samples, shown as 1: start it from off.
    SliderAt("Sound/Anti-Aliasing")->set_value(0);
    ASSERT_EQ(*Config::aa, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        if (r.slider >= 0) {
            plat::Slider* s = SliderAt(r.row);
            ASSERT_NE(s, nullptr);
            ASSERT_TRUE(Shown(kPanel + r.row));
            s->set_value(r.slider);
        } else {
            // Clicked as a player would, on the row.
            ASSERT_TRUE(ui->Click(kPanel + std::string(r.row) + "/Control"));
        }
        EXPECT_TRUE(r.holds()) << "at once";
    }
    NewWorld();
    Config::Init();
    for (const Row& r : rows) EXPECT_TRUE(r.holds()) << r.row << " after a restart";
    // And the screen of the next start shows them: the anti-aliasing as its step again.
    OpenSettings();
    EXPECT_EQ(SliderAt("Sound/Anti-Aliasing")->value(), 1);
    EXPECT_EQ(SliderAt("Flight/Sensitivity")->value(), 15);
    EXPECT_TRUE(ToggleAt("View/Pilot")->isOn());
    EXPECT_FALSE(ToggleAt("View/Dust")->isOn());
}

// Filling the rows moves every control, which fires its bound call; none of them may write.
TEST_F(SettingsScreenTest, FillingTheScreenWritesNothingAndTheFlatScreenHidesTheHeadsetRows) {
    Config::sensitivity = 2.5f;
    Config::aa = 4;
    OpenSettings();
    for (const char* key : {"difficultyIndex", "fov", "deadZone", "accelerationIndex", "timeAccel", "sensitivity",
                            "menuMusic", "inGameMusic", "voiceVolume", "voiceChat", "AA3", "resIndex",
                            "goodMaterials", "effectQuality", "dust", "pilot", "refreshRate"})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    EXPECT_EQ(SliderAt("Flight/Sensitivity")->value(), 25);
    EXPECT_EQ(SliderAt("Sound/Anti-Aliasing")->value(), 2);
    for (const char* hidden : {"Flight/Gaze Aiming", "Flight/Scale", "Flight/Height", "View/Pointing", "View/Testing",
                               "View/Frame Rate", "View/Log"})
        EXPECT_FALSE(Shown(kPanel + hidden)) << hidden;
    EXPECT_TRUE(Shown(kPanel + "Flight/Field of View"));
    // Without a headset there are no rates to choose, and no list.
    EXPECT_TRUE(screen->availableRefreshRates.empty());
    EXPECT_FALSE(Shown(kPanel + "View/Refresh Rate"));
    // The slider stops at 0.1; a 0 reaching the handler is refused by the setter.
    screen->OnSensitivityChanged(0);
    EXPECT_EQ(*Config::sensitivity, 2.5f);
}

// In the headset: the rates offered less 60 Hz, the current one selected, and a choice stored;
// the pointing rows write both preferences, the pointer when none is on.
TEST_F(SettingsScreenTest, TheHeadsetShowsItsRatesAndPointingChoices) {
    struct Case {
        std::vector<float> offered;
        float current;
        std::vector<std::string> shown;
        int selected;
        bool interactable;
    };
    const Case cases[] = {
        {{60, 72, 90, 120}, 90, {"72Hz", "90Hz", "120Hz"}, 1, true},
        {{60, 72}, 72, {"72Hz"}, 0, false},
        {{60, 72, 90}, 60, {"72Hz", "90Hz"}, 0, true},  // the current rate is not listed: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.size());
        plat::Headset::Get().SimulateHeadset(true);
        plat::Headset::Get().SetDisplayFrequencies(c.offered, c.current);
        OpenSettings();
        auto* rates = ui->Get<plat::ListView>(kPanel + "View/Refresh Rate/Control");
        EXPECT_EQ(rates->items(), c.shown);
        EXPECT_EQ(rates->selectedIndex(), c.selected);
        EXPECT_EQ(rates->interactable, c.interactable);
        EXPECT_FALSE(prefs().HasKey("refreshRate")) << "showing the rate is not choosing it";
        EXPECT_TRUE(Shown(kPanel + "View/Pointing"));
        EXPECT_FALSE(Shown(kPanel + "Flight/Field of View"));
        NewWorld(false);
    }
    plat::Headset::Get().SimulateHeadset(true);
    plat::Headset::Get().SetDisplayFrequencies({60, 72, 90, 120}, 72);
    OpenSettings();
    ASSERT_TRUE(ui->SelectRow(kPanel + "View/Refresh Rate/Control", 2));
    EXPECT_EQ(*Config::refreshRate, 120.0f);
    EXPECT_EQ(prefs().GetFloat("refreshRate"), 120.0f);

    using P = Config::InteractionPreference;
    ASSERT_TRUE(ui->Click(kPanel + "View/Pointing/Menu Pointing/Gaze"));
    EXPECT_EQ(*Config::menuInteractionPreference, P::Gaze);
    EXPECT_EQ(*Config::cockpitInteractionPreference, P::Touch);  // its row was filled with its own value
    ui->Get<plat::Toggle>(kPanel + "View/Pointing/Menu Pointing/Gaze")->set_isOn(false);
    EXPECT_EQ(*Config::menuInteractionPreference, P::Pointer) << "none on";
    EXPECT_EQ(prefs().GetInt("menuInteractionPreference"), int(P::Pointer));
}

// The two buttons that erase data act on the second press only, and leaving disarms them.
TEST_F(SettingsScreenTest, ErasingNeedsASecondPressAndResetsTheCampaignToItsFirstMission) {
    Config::Init();
    Config::SaveHighestMission(9);
    OpenSettings();
    const std::string reset = kPanel + "Flight/Reset Campaign", clear = kPanel + "Flight/Clear Settings";
    const std::string resetText = ui->TextOf(reset + "/Label");
    ASSERT_TRUE(ui->Click(reset));
    EXPECT_EQ(prefs().GetInt("HighestMission"), 9) << "one press";
    EXPECT_NE(ui->TextOf(reset + "/Label"), resetText) << "the button asks again";
    ASSERT_TRUE(ui->Click(reset));
    EXPECT_EQ(prefs().GetInt("HighestMission"), 1);
    EXPECT_EQ(*Config::highestMission, 1);
    EXPECT_EQ(ui->TextOf(reset + "/Label"), resetText);

    ASSERT_TRUE(ui->Click(kPanel + "View/Dust/Control"));
    ASSERT_TRUE(prefs().HasKey("dust"));
    // Armed, then away to another tab and back: the next press arms again.
    ASSERT_TRUE(ui->Click(clear));
    ASSERT_TRUE(ui->Click("Menu Canvas/Library Tab"));
    ASSERT_TRUE(ui->Click("Menu Canvas/Settings Tab"));
    ASSERT_TRUE(ui->Click(clear));
    EXPECT_TRUE(prefs().HasKey("dust"));
    ASSERT_TRUE(ui->Click(clear));
    EXPECT_FALSE(prefs().HasKey("dust"));
    EXPECT_FALSE(prefs().HasKey("HighestMission"));
    EXPECT_FALSE(*Config::dust) << "in memory until the next start";
    NewWorld();
    Config::Init();
    EXPECT_TRUE(*Config::dust);
}

}  // namespace
