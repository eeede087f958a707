/*
 * Runs the start-up of the configuration against simulated platform services and checks that it
 * reaches its end whatever they answer. A test scripts the services first, then calls
 * Config::Init, then lets a frame pass, because answers such as the player name come only with
 * that frame. Results are read from the preference store, the network client and the captured log.
 * Rows that share a test rebuild the world and clear the log, so that one row cannot pass on what
 * an earlier one left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BuildSettings.h"
#include "core/Config.h"
#include "platform/analytics/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/net/NetClient.h"
#include "platform/services/PlatformServices.h"
#include "support/StartupFixture.h"
#include "support/TempContent.h"

namespace {

using plat::LogLevel;
using plat::PlatformServices;
using plat::ServiceRequest;

class ConfigServicesTest : public test::StartupTest {
protected:
    PlatformServices& services() { return PlatformServices::Get(); }
    // True if a line of exactly this level contains the text anywhere. An error logged as a
    // warning therefore does not count as found.
    bool Logged(std::string_view text, LogLevel level) {
        for (auto& l : log.lines()) {
            if (l.level == level && l.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Start-up went through to its end.
    void ExpectStartedUp() {
        // Both numbers are 1 only for a first start on an empty store, so a test that starts
        // several times has to clear the preferences in between.
        EXPECT_EQ(prefs().GetInt("ConfigVersion"), 1);
        EXPECT_EQ(prefs().GetInt("RunNum"), 1);
        EXPECT_FALSE(Config::gamepadControlData->empty());
        EXPECT_TRUE(plat::NetClient::offlineMode());
        EXPECT_TRUE(plat::NetClient::inRoom());
    }
};

TEST_F(ConfigServicesTest, StartUpSteps) {
    services().SetUserName("Wren");
    Config::Init();
    EXPECT_EQ(*Config::androidVersion, "214.331.14.27");
    EXPECT_TRUE(services().isInitialized());
    EXPECT_EQ(services().appId(), BuildSettings::Get().applicationId);
    EXPECT_TRUE(plat::CrashReporter::isStarted());
    EXPECT_EQ(Config::crashVersion(), "SF1.4");
    EXPECT_EQ(plat::Application::backgroundLoadingPriority, 0);
    EXPECT_FALSE(*Config::isInMenu);
    EXPECT_EQ(plat::NetClient::roomName(), "");
    EXPECT_TRUE(plat::NetClient::isMasterClient());
    ExpectStartedUp();

    // The name arrives with the next frame.
    EXPECT_EQ(plat::NetClient::nickName(), "");
    NextFrame();
    EXPECT_EQ(plat::NetClient::nickName(), "Wren");
    EXPECT_FALSE(Config::UserIsDeveloper());
    EXPECT_FALSE(*Config::log);
}

TEST_F(ConfigServicesTest, ADeveloperGetsTheLog) {
    services().SetUserName("KorvaneDevA");
    Config::Init();
    EXPECT_FALSE(Config::UserIsDeveloper()) << "not known yet at the start-up report";
    NextFrame();
    EXPECT_TRUE(Config::UserIsDeveloper());
    EXPECT_TRUE(*Config::log);
}

TEST_F(ConfigServicesTest, FailuresAreLoggedAndStartUpGoesOn) {
    // A null message means that nothing is checked for that stage. It does not assert that the log
    // stayed quiet.
    struct Row {
        const char* name;
        void (*script)(PlatformServices&);
        const char* warning;      // logged at start-up
        const char* nameWarning;  // logged by the name request itself
        const char* error;        // logged when the name request answers
    };
    const Row rows[] = {
        {"library missing", [](PlatformServices& s) { s.SimulateMissingLibrary(true); },
         "Platform services library is missing",
         "Cannot ask for the player name: the platform services library is missing", nullptr},
        {"initialisation fails", [](PlatformServices& s) { s.SetInitializeFailure("no entitlement"); },
         "Platform services could not be initialised", nullptr,
         "Cannot get player name (1): Platform services are not initialised"},
        {"name request fails",
         [](PlatformServices& s) { s.SetFailure(ServiceRequest::User, 7, "user unknown"); }, nullptr, nullptr,
         "Cannot get player name (7): user unknown"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Without this the second row would find RunNum at 2 and ExpectStartedUp would fail.
        prefs().DeleteAll();
        NewWorld(false);
        // The network client, and so the name, belongs to the world.
        plat::NetClient::SetNickName("Before");
        // The rows share some message texts, so lines left from the row before could satisfy this
        // one.
        log.Clear();
        r.script(services());
        Config::Init();
        NextFrame();
        ExpectStartedUp();
        if (r.warning) {
            EXPECT_TRUE(Logged(r.warning, LogLevel::Warning));
        }
        if (r.nameWarning) {
            EXPECT_TRUE(Logged(r.nameWarning, LogLevel::Warning));
        }
        if (r.error) {
            EXPECT_TRUE(Logged(r.error, LogLevel::Error));
        }
        // In each of the three failures the old name stays; it is not replaced by an empty one.
        EXPECT_EQ(plat::NetClient::nickName(), "Before");
    }
}

TEST_F(ConfigServicesTest, RuntimeConfigProblemsKeepVersionZero) {
    // A value nested 100,000 deep is refused when read, before anything prints it.
    const std::string deep = "{\"appVersionCode\": 3, \"days\": " + std::string(100000, '[') +
                             std::string(100000, ']') + ", \"hours\": 1, \"minutes\": 2}";
    // In order: no file at all, text cut off in the middle, an array where an object is needed, an
    // object without its other fields, and the deeply nested value.
    const char* bad[] = {nullptr, "{\"appVersionCode\": 3, \"days\": ", "[1, 2, 3]",
                         "{\"appVersionCode\": 3}", deep.c_str()};
    for (const char* text : bad) {
        SCOPED_TRACE(text ? text : "missing");
        test::TempContent content;
        if (text) content.Write("resources/runtime-config.json", text);
        NewWorld(false);
        // Start-up takes its version from the build settings, so they are read again once the file
        // is in place and before Init.
        BuildSettings::Reload();
        log.Clear();
        Config::Init();
        EXPECT_EQ(*Config::androidVersion, "0");
        EXPECT_TRUE(Logged("Failed to load version code: ", LogLevel::Error));
        EXPECT_EQ(prefs().GetInt("ConfigVersion"), 1);
    }
    // The last bad file went with its TempContent at the end of the loop, so this reload keeps its
    // contents from reaching later tests.
    BuildSettings::Reload();
}

TEST_F(ConfigServicesTest, SurvivalJumpsGoToTheDifficultysLeaderboard) {
    Config::Init();
    Config::SetDifficulty(3);
    Config::RecordSurvivalJump(12);
    NextFrame();
    EXPECT_TRUE(log.Contains("Request to record highest number of survival jumps worked, result was: True"));
    // The checks sit in a callback. If it never ran, none of them would fail, so the flag proves
    // that it did.
    bool seen = false;
    // The board's name ends in the difficulty index: 3 was set above, so the jump count of 12 is
    // looked for in Endless3.
    services().GetLeaderboardEntries("Endless3", 10, plat::LeaderboardFilter::None,
                                     plat::LeaderboardStart::Top,
                                     [&](const plat::ServiceResult<plat::LeaderboardPage>& r) {
                                         seen = true;
                                         ASSERT_FALSE(r.isError);
                                         ASSERT_EQ(r.value.entries.size(), 1u);
                                         EXPECT_EQ(r.value.entries[0].score, 12);
                                     });
    NextFrame();
    EXPECT_TRUE(seen);

    // Set only after the first write has been answered, so that just the second one fails.
    services().SetFailure(ServiceRequest::LeaderboardWrite, 2, "disk full");
    Config::RecordSurvivalJump(13);
    NextFrame();
    EXPECT_TRUE(Logged("Could not record highest number of survival jumps", LogLevel::Warning));
}

}  // namespace
