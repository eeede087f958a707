/*
 * Checks what analytics reports contain and when they are held back. Reports are sent by
 * Config::Init at startup or by Analytics::Report, and are read back from the sink's recording.
 * Their content comes from shared state that the tests set up beforehand: the current mission, the
 * player ship, the menu flag, the stored preferences and the user's nickname. Config::inited has
 * to be cleared before Init will count as another start.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Analytics.h"
#include "core/Config.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/net/NetClient.h"
#include "support/StartupFixture.h"

namespace {

using plat::AnalyticsFields;
using plat::AnalyticsSink;

// Some tests point global state at a mission or ship of their own, so the fixture clears both
// pointers when it is destroyed.
class AnalyticsTest : public test::StartupTest {
protected:
    ~AnalyticsTest() override {
        // The mission is a local of the test body and is already gone by now. This destructor runs
        // before the base class's, so the teardown there no longer finds the old pointers.
        if (Missions::instance) Missions::instance->currentMission = nullptr;
        PlayerSingleton::player = nullptr;
    }

    // Searches from the newest event back, so repeated reports of one name give the latest. If
    // there is none, the test is marked failed and a static empty set is returned, which keeps the
    // reference valid.
    const AnalyticsFields& Last(const std::string& name) {
        static const AnalyticsFields kNone;
        const auto& all = AnalyticsSink::Recorded();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->name == name) return it->fields;
        }
        ADD_FAILURE() << "no event " << name;
        return kNone;
    }
    int CountOf(const std::string& name) {
        int n = 0;
        for (auto& e : AnalyticsSink::Recorded()) n += e.name == name ? 1 : 0;
        return n;
    }

    // A player ship with a secondary weapon and health.
    Weapon* MakeShip(int ammo, int maxAmmo, int health) {
        // Full health is fixed at 100, so a health of 50 must be reported as 0.5. The launcher is
        // returned so that a test can change its ammunition between reports.
        plat::GameObject* ship = plat::GameObject::Create("Player Ship");
        auto* ws = ship->AddComponent<WeaponSystem>();
        ws->set_enabled(false);  // the launcher below is placed by hand, not fitted at start
        plat::GameObject* launcher = plat::GameObject::Create("Launcher");
        launcher->transform()->SetParent(ship->transform());
        auto* w = launcher->AddComponent<Weapon>();
        w->ammo = ammo;
        w->maxAmmo = maxAmmo;
        ws->instantiatedSecondaryWeapon = w;
        auto* h = ship->AddComponent<Health>();
        h->health = health;
        h->fullHealth = 100;
        PlayerSingleton::player = ship;
        return w;
    }
};

TEST_F(AnalyticsTest, StartupReportCountsRunsAndDescribesTheDevice) {
    Config::Init();
    const AnalyticsFields& f = Last("AppStart");
    EXPECT_EQ(std::get<int>(f.at("RunNum")), 1);
    EXPECT_EQ(std::get<int>(f.at("Difficulty")), 2);
    EXPECT_EQ(std::get<std::string>(f.at("Joystick")), "");
    EXPECT_EQ(std::get<bool>(f.at("Gaze")), false) << "flat screen: gaze aiming forced off";
    EXPECT_EQ(std::get<std::string>(f.at("Version")), "1.4.214.331.14.27");
    EXPECT_EQ(std::get<std::string>(f.at("Quality")), "res2 aa2 e1 m1 72Hz");
    EXPECT_EQ(std::get<int>(f.at("motionControllers")), 2);
    EXPECT_EQ(std::get<bool>(f.at("voicePushToTalk")), true);
    EXPECT_EQ(std::get<int>(f.at("highestMission")), 1);
    EXPECT_TRUE(f.contains("Model"));
    // No mission is running at startup, so there is no title. The size check below completes the
    // list: the nine fields read above and Model make ten, and an extra field would fail the test.
    EXPECT_FALSE(f.contains("Title"));
    EXPECT_EQ(f.size(), 10u);

    for (int run = 2; run <= 3; ++run) {
        Config::inited = false;  // starts again in the same world, so its recording goes on
        Config::Init();
    }
    EXPECT_EQ(std::get<int>(Last("AppStart").at("RunNum")), 3);
    // The run number is kept in the preferences, which is how it goes on counting from one start
    // to the next.
    EXPECT_EQ(prefs().GetInt("RunNum"), 3);
    EXPECT_EQ(CountOf("AppStart"), 3);
}

TEST_F(AnalyticsTest, ReportsCarryTheMissionAndShipContext) {
    Config::Init();
    Missions::Init();
    Mission m;
    m.title = "Lone Fighter";
    m.campaignNum = 3;
    m.startTime = 0;
    Missions::instance->currentMission = &m;
    Config::isInMenu = false;
    Weapon* launcher = MakeShip(8, 8, 50);
    // The mission started at time 0, so its Time field should read about 2. The tolerance leaves
    // room for the length of a frame.
    Seconds(2);

    Analytics::Report("MissionWin", AnalyticsFields{{"Stars", 2}});
    // A copy, so the checks do not depend on the recording as more events are added.
    AnalyticsFields f = Last("MissionWin");
    EXPECT_EQ(std::get<int>(f.at("Stars")), 2);
    EXPECT_EQ(std::get<std::string>(f.at("CampaignNum")), "Mission3");
    EXPECT_EQ(std::get<std::string>(f.at("Title")), "Lone Fighter");
    EXPECT_NEAR(std::get<float>(f.at("Time")), 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(std::get<float>(f.at("SecAmmoPercent")), 1.0f);
    EXPECT_FLOAT_EQ(std::get<float>(f.at("HealthPercent")), 0.5f);
    EXPECT_EQ(std::get<std::string>(f.at("Difficulty")), "D2");

    // 2 of 8 rounds gives 0.25. With a maximum of 0 the report must give 0 and not the result of a
    // division by zero.
    launcher->ammo = 2;
    Analytics::Report("Endless");
    EXPECT_FLOAT_EQ(std::get<float>(Last("Endless").at("SecAmmoPercent")), 0.25f);
    launcher->maxAmmo = 0;
    Analytics::Report("Endless");
    EXPECT_FLOAT_EQ(std::get<float>(Last("Endless").at("SecAmmoPercent")), 0.0f);

    // In the menu: no ship fields and no difficulty; without a mission: no mission fields.
    Config::isInMenu = true;
    Missions::instance->currentMission = nullptr;
    Analytics::Report("MP", AnalyticsFields{{"Hour", std::string("H07")}});
    // Compares the whole set, so a single added field would fail. The ship still exists here,
    // which shows that the menu flag is what leaves its fields out.
    EXPECT_EQ(Last("MP"), (AnalyticsFields{{"Hour", std::string("H07")}}));
}

TEST_F(AnalyticsTest, NothingIsSentForADeveloper) {
    Config::Init();
    // The first Init ran before this name was set, so it was reported and counted as run 1. The
    // second start and the Endless report come after it and must leave no trace.
    plat::NetClient::SetNickName("KorvaneDevC");
    ASSERT_TRUE(Config::UserIsDeveloper());
    Analytics::Report("Endless");
    Config::inited = false;
    Config::Init();
    EXPECT_EQ(CountOf("Endless"), 0);
    EXPECT_EQ(CountOf("AppStart"), 1);
    EXPECT_EQ(prefs().GetInt("RunNum"), 1) << "a developer's start is not counted";
}

TEST_F(AnalyticsTest, DeviceModel) {
    struct Row {
        const char* model;
        const char* reported;
    };
    // The final letter is dropped only after the lower-case maker's name: SM-G950F becomes
    // SM-G950, while SM-N910 ends in a digit and stays whole. The capitalised spelling, another
    // maker's model and an empty string come back unchanged.
    const Row rows[] = {{"samsung SM-G950F", "samsung SM-G950"},
                        {"samsung SM-N910", "samsung SM-N910"},
                        {"Korvane Headset X", "Korvane Headset X"},
                        {"Samsung SM-G950F", "Samsung SM-G950F"},
                        {"", ""}};
    for (const Row& r : rows) EXPECT_EQ(Analytics::GetDeviceModel(r.model), r.reported) << r.model;
}

}  // namespace
