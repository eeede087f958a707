#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/services/PlatformServices.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

class PlatformServicesTest : public test::WorldTest {
protected:
    PlatformServicesTest() : ps(PlatformServices::Get()) {
        std::string tmpl = (fs::temp_directory_path() / "services-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        oldPath = Application::persistentDataPath();
        Application::SetPersistentDataPath((dir / "data").string());
    }
    ~PlatformServicesTest() override {
        Application::SetPersistentDataPath(oldPath);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Init(const std::string& user = "ace") {
        ps.Initialize("1234567890");
        ps.SetUserName(user);
    }
    ServiceResult<bool> WriteNow(long long score, const std::string& board = "Endless2") {
        ServiceResult<bool> got;
        int calls = 0;
        ps.WriteLeaderboardEntry(board, score, "", false, [&](const ServiceResult<bool>& r) {
            got = r;
            ++calls;
        });
        Frames(1);
        EXPECT_EQ(calls, 1);
        return got;
    }
    ServiceResult<LeaderboardPage> ReadNow(LeaderboardFilter filter, LeaderboardStart start, int limit = 13) {
        ServiceResult<LeaderboardPage> got;
        int calls = 0;
        ps.GetLeaderboardEntries("Endless2", limit, filter, start, [&](const ServiceResult<LeaderboardPage>& r) {
            got = r;
            ++calls;
        });
        Frames(1);
        EXPECT_EQ(calls, 1);
        return got;
    }

    PlatformServices& ps;
    fs::path dir;
    std::string oldPath;
};

TEST_F(PlatformServicesTest, AnswersArriveWhenTheNextFrameStarts) {
    Init();
    std::vector<std::string> order;
    ps.WriteLeaderboardEntry("Endless2", 12, "", false, [&](const ServiceResult<bool>& r) {
        EXPECT_FALSE(r.isError) << r.error.message;
        EXPECT_TRUE(r.value);
        order.push_back("write");
        // Asked from a completion: answered a frame later.
        ps.GetLoggedInUser([&](const ServiceResult<PlatformUser>& u) { order.push_back("user " + u.value.name); });
    });
    ps.GetLeaderboardEntries("Endless2", 13, LeaderboardFilter::None, LeaderboardStart::Top,
                             [&](const ServiceResult<LeaderboardPage>& r) {
                                 ASSERT_EQ(r.value.entries.size(), 1u) << "a read sees the write asked before it";
                                 order.push_back("read " + std::to_string(r.value.entries[0].score));
                             });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(ps.pendingAnswers(), 2u);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read 12"}));
    Frames(1);
    EXPECT_EQ(order.back(), "user ace");
    EXPECT_TRUE(fs::exists(dir / "data" / "leaderboards.db"));
}

TEST_F(PlatformServicesTest, LeaderboardsKeepTheBestAndServeFriendsAndCentredPages) {
    Init("ace");
    EXPECT_TRUE(WriteNow(12).value);
    EXPECT_FALSE(WriteNow(9).value) << "a lower score leaves the best in place";
    for (const char* other : {"bandit", "cobra", "drake"}) {
        ps.SetUserName(other);
        WriteNow(other[0] == 'b' ? 20 : other[0] == 'c' ? 5 : 15);
    }
    ps.SetUserName("ace");
    ps.SetFriends({"cobra"});

    auto top = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
    ASSERT_FALSE(top.isError);
    ASSERT_EQ(top.value.entries.size(), 4u);
    EXPECT_EQ(top.value.entries[0].user.name, "bandit");
    EXPECT_EQ(top.value.entries[2].user.name, "ace");
    EXPECT_EQ(top.value.entries[2].score, 12);

    auto centred = ReadNow(LeaderboardFilter::None, LeaderboardStart::CenteredOnViewer, 1);
    ASSERT_EQ(centred.value.entries.size(), 1u);
    EXPECT_EQ(centred.value.entries[0].user.name, "ace");
    EXPECT_EQ(centred.value.entries[0].rank, 3);

    auto friends = ReadNow(LeaderboardFilter::Friends, LeaderboardStart::Top);
    ASSERT_EQ(friends.value.entries.size(), 2u);
    EXPECT_EQ(friends.value.entries[0].user.name, "ace");
    EXPECT_EQ(friends.value.entries[1].user.name, "cobra");
    EXPECT_EQ(friends.value.totalCount, 2);
}

TEST_F(PlatformServicesTest, ScriptedFailuresReachTheCompletion) {
    Init();
    ps.SetFailure(ServiceRequest::LeaderboardWrite, 7, "offline");
    auto w = WriteNow(50);
    EXPECT_TRUE(w.isError);
    EXPECT_EQ(w.error.code, 7);
    EXPECT_EQ(w.error.message, "offline");

    ps.ClearFailure(ServiceRequest::LeaderboardWrite);
    WriteNow(3);
    ps.SetFailure(ServiceRequest::LeaderboardRead, 8, "no network");
    auto r = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.error.code, 8);
    EXPECT_TRUE(r.value.entries.empty());

    ps.ClearFailure(ServiceRequest::LeaderboardRead);
    r = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
    ASSERT_EQ(r.value.entries.size(), 1u);
    EXPECT_EQ(r.value.entries[0].score, 3) << "the failed write stored nothing";

    ps.SetFailure(ServiceRequest::User, 5, "signed out");
    ServiceResult<PlatformUser> user;
    ps.GetLoggedInUser([&](const ServiceResult<PlatformUser>& u) { user = u; });
    Frames(1);
    EXPECT_TRUE(user.isError);
    EXPECT_EQ(user.error.code, 5);
}

TEST_F(PlatformServicesTest, InitialisationFailuresRaiseAndRequestsThenFail) {
    ps.SetInitializeFailure("no entitlement");
    try {
        ps.Initialize("123");
        ADD_FAILURE() << "expected a failure";
    } catch (const ServicesError& e) {
        EXPECT_NE(std::string(e.what()).find("no entitlement"), std::string::npos);
    }
    EXPECT_FALSE(ps.isInitialized());
    EXPECT_THROW(ps.Initialize(""), ServicesError);

    ServiceResult<PlatformUser> user;
    ps.GetLoggedInUser([&](const ServiceResult<PlatformUser>& u) { user = u; });
    Frames(1);
    EXPECT_TRUE(user.isError);
    EXPECT_EQ(user.error.code, PlatformServices::kNotInitialized);
    EXPECT_TRUE(WriteNow(4).isError);

    ps.SimulateMissingLibrary(true);
    EXPECT_THROW(ps.Initialize("123"), ServicesLibraryMissing);
    EXPECT_THROW(ps.GetLoggedInUser({}), ServicesLibraryMissing);
    EXPECT_THROW(ps.WriteLeaderboardEntry("Endless0", 1, "", false, {}), ServicesLibraryMissing);
    EXPECT_THROW(ps.LaunchStorePage("123"), ServicesLibraryMissing);
    EXPECT_THROW(ps.CreateMicrophone(), ServicesLibraryMissing);
    EXPECT_EQ(ps.pendingAnswers(), 0u);
}

TEST_F(PlatformServicesTest, UserNameComesFromTheSettingTheEnvironmentOrTheAccount) {
    Init("");
    const char* saved = getenv("KORVANE_USER");
    std::string keep = saved ? saved : "";
    unsetenv("KORVANE_USER");
    EXPECT_FALSE(ps.userName().empty());
    setenv("KORVANE_USER", "envpilot", 1);
    EXPECT_EQ(ps.userName(), "envpilot");
    ps.SetUserName("ace");
    EXPECT_EQ(ps.userName(), "ace");
    if (saved) setenv("KORVANE_USER", keep.c_str(), 1); else unsetenv("KORVANE_USER");

    ps.SetFriends({"bandit", "cobra"});
    ServiceResult<std::vector<PlatformUser>> friends;
    ps.GetLoggedInUserFriends([&](const ServiceResult<std::vector<PlatformUser>>& r) { friends = r; });
    Frames(1);
    ASSERT_EQ(friends.value.size(), 2u);
    EXPECT_EQ(friends.value[1].name, "cobra");
}

TEST_F(PlatformServicesTest, StorePageLaunchIsLoggedAndRecorded) {
    Init();
    ps.LaunchStorePage("2046243265");
    EXPECT_EQ(ps.storeLaunches(), std::vector<std::string>{"2046243265"});
    EXPECT_TRUE(log.Contains("Opening the store page of application 2046243265"));
}

TEST_F(PlatformServicesTest, MicrophoneYieldsTheSourceAtItsRateWhileRecording) {
    Init();
    ps.SetMicrophoneSource({MicrophoneSource::Kind::Sine, 8000, 1000, 0.5f});
    auto mic = ps.CreateMicrophone();
    ASSERT_NE(mic, nullptr);
    std::vector<int16_t> buf(9600);
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 0u) << "nothing before Start";
    mic->Start();
    Frames(2, 0.05f);
    ASSERT_EQ(mic->ReadData(buf.data(), buf.size()), 800u);
    // 1 kHz at 8 kHz: eight samples per cycle, peaking at half scale.
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[2], 16384);
    EXPECT_EQ(buf[6], -16384);
    EXPECT_EQ(buf[10], 16384);

    Frames(1, 0.05f);
    EXPECT_EQ(mic->ReadData(buf.data(), 100), 100u) << "a small buffer takes part";
    EXPECT_EQ(buf[2], 16384) << "the tone goes on where it left off";
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 300u);

    Frames(4, 1.0f);  // not read for four seconds: only the last second is kept
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 8000u);
    mic->Stop();
    Frames(1, 0.05f);
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 0u);
}

}  // namespace
