/*
 * Runs the platform services from request to completion: a call queues its answer, and the next
 * frame hands it to the callback. The fixture gives each test a temporary data folder, and the
 * services follow the persistent data path, so changing that path and making a request closes one
 * set of boards and opens another. Several tests rely on this to damage, lock or write-protect the
 * database file between requests. WriteNow and ReadNow wrap a request and its frame into one call.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/services/LeaderboardStore.h"
#include "platform/services/PlatformServices.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

class PlatformServicesTest : public test::WorldTest {
protected:
    // mkdtemp replaces the six X characters in place, so tmpl holds the real folder name
    // afterwards. The old data path is saved because the setting is global and outlives the test.
    PlatformServicesTest() : ps(PlatformServices::Get()) {
        std::string tmpl = (fs::temp_directory_path() / "services-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        oldPath = Application::persistentDataPath();
        Application::SetPersistentDataPath((dir / "data").string());
    }
    // The path is restored before the folder goes, so the global setting does not name a deleted
    // place. The error_code overload keeps a failed removal from throwing out of a destructor.
    ~PlatformServicesTest() override {
        Application::SetPersistentDataPath(oldPath);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Init(const std::string& user = "ace") {
        ps.Initialize("1234567890");
        ps.SetUserName(user);
    }
    // The callback writes to locals by reference, so it has to run before this returns. One frame
    // is enough for that, and the call count catches an answer that is missing or delivered twice.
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
    // Asked before any frame has run, so the write's answer is still pending; the read must see
    // the stored score all the same.
    ps.GetLeaderboardEntries("Endless2", 13, LeaderboardFilter::None, LeaderboardStart::Top,
                             [&](const ServiceResult<LeaderboardPage>& r) {
                                 ASSERT_EQ(r.value.entries.size(), 1u) << "a read sees the write asked before it";
                                 order.push_back("read " + std::to_string(r.value.entries[0].score));
                             });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(ps.pendingAnswers(), 2u);
    Frames(1);
    // Answers come in the order of the requests. The user request made inside the write's
    // completion is not in this batch, though it was queued while the batch was being delivered.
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
        // Gives bandit 20, cobra 5 and drake 15, so with ace at 12 the order is bandit, drake,
        // ace, cobra.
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

    // A page of one has no room around the viewer, so it holds just ace at rank 3.
    auto centred = ReadNow(LeaderboardFilter::None, LeaderboardStart::CenteredOnViewer, 1);
    ASSERT_EQ(centred.value.entries.size(), 1u);
    EXPECT_EQ(centred.value.entries[0].user.name, "ace");
    EXPECT_EQ(centred.value.entries[0].rank, 3);

    auto friends = ReadNow(LeaderboardFilter::Friends, LeaderboardStart::Top);
    ASSERT_EQ(friends.value.entries.size(), 2u);
    EXPECT_EQ(friends.value.entries[0].user.name, "ace");
    EXPECT_EQ(friends.value.entries[1].user.name, "cobra");
    // The total counts the filtered board, the viewer and one friend, not all four users.
    EXPECT_EQ(friends.value.totalCount, 2);
}

// Binary mode keeps the bytes exact, which the comparison with the damaged file depends on.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Finds the databases that were set aside, by name prefix. A write-ahead log moved along with its
// database also has the prefix, so it is left out to count each damaged database once.
std::vector<fs::path> AsideCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("leaderboards.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(e.path());
    }
    return found;
}

// As the preference store: damaged boards are kept aside byte for byte and fresh ones serve, so
// later results are not lost.
TEST_F(PlatformServicesTest, DamagedBoardsAreMovedAsideAndFreshOnesServe) {
    Init("ace");
    const fs::path db = dir / "data" / "leaderboards.db";
    // The first pass has no valid database header at all; the second keeps a good first page and
    // spoils the rest, so the file still looks like a database when only its header is checked.
    for (bool wholeFile : {true, false}) {
        SCOPED_TRACE(wholeFile ? "garbage file" : "garbage pages");
        Application::SetPersistentDataPath((dir / "elsewhere").string());
        WriteNow(1);  // closes the boards in data/
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::string bytes;
        if (wholeFile) {
            for (int i = 0; i < 5000; ++i) bytes += char(i * 37 + 11);
        } else {
            {
                // This block closes the store before the file is read back, so that the rows are
                // in the database file itself and not just in its log.
                std::string failure;
                auto store = LeaderboardStore::Open(db.string(), failure);
                ASSERT_NE(store, nullptr) << failure;
                bool updated = false;
                // The extra data alone is 400 * 40 = 16000 bytes, which takes the file past the
                // three pages of 4096 bytes required below.
                for (int i = 0; i < 400; ++i)
                    ASSERT_TRUE(store->Write("Endless2", "user" + std::to_string(i), i, std::string(40, 'x'), false,
                                             updated, failure));
            }
            // A log left beside the file could let SQLite take good pages from it in place of the
            // damaged ones. Removing a file that does not exist is no error.
            fs::remove(db.string() + "-wal");
            bytes = Slurp(db);
            ASSERT_GT(bytes.size(), 4096u * 3);
            // Starts after the first 4096 bytes, which hold the SQLite header.
            for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xAB);
        }
        // The temporary stream is closed at the end of the statement, so all bytes are on disk
        // before the services open the file.
        std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
        Application::SetPersistentDataPath((dir / "data").string());
        // Without this the second pass could be satisfied by the message of the first.
        log.Clear();
        auto w = WriteNow(12);
        EXPECT_FALSE(w.isError) << w.error.message;
        EXPECT_TRUE(w.value);
        EXPECT_TRUE(log.Contains("were unreadable"));
        auto copies = AsideCopies(dir / "data");
        // The folder was made anew in this pass, so a copy from the pass before cannot be counted.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Slurp(copies[0]), bytes);
        auto page = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
        // Just the new result is there: the fresh boards take over none of the 400 rows.
        ASSERT_EQ(page.value.entries.size(), 1u);
        EXPECT_EQ(page.value.entries[0].score, 12);
    }
}

// Boards this process may only read (as another user when this runs as root) are still shown,
// and a result of this run is ranked among them without touching the file.
TEST_F(PlatformServicesTest, BoardsThatMayOnlyBeReadAreShown) {
    Init("ace");
    EXPECT_TRUE(WriteNow(12).value);
    ps.SetUserName("bandit");
    EXPECT_TRUE(WriteNow(20).value);
    const fs::path folder = dir / "data";
    const std::string path = (folder / "leaderboards.db").string();
    Application::SetPersistentDataPath((dir / "elsewhere").string());  // closes the boards
    Frames(1);
    // The check runs in a child because giving up root cannot be undone in this process. The
    // child's test assertions would not reach the parent, so each step reports through its own
    // exit code. It leaves by _exit, which skips the fixture's destructor and with it the removal
    // of the folder the parent still needs.
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            // mkdtemp creates the folder for its owner alone, so the other user needs access to it
            // as well as to the data folder inside.
            fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            for (auto& e : fs::directory_iterator(folder))
                fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
            // The group has to change first: after setuid the process no longer has the right to
            // change it. Root itself would not do for this test, since permission bits do not hold
            // it back.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        } else {
            // Without write permission on the folder, SQLite cannot create its side files next to
            // the database.
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        std::string failure;
        auto store = LeaderboardStore::Open(path, failure);
        if (!store) _exit(1);
        LeaderboardPage page;
        if (!store->Read("Endless2", 10, LeaderboardFilter::None, LeaderboardStart::Top, "ace", {}, page, failure))
            _exit(2);
        if (page.entries.size() != 2 || page.entries[0].user.name != "bandit") _exit(3);
        if (store->notSavedReason().find("can only be read") == std::string::npos) _exit(4);
        bool updated = false;
        // The write must succeed and count as a change even though notSavedReason says that
        // results are not kept.
        if (!store->Write("Endless2", "cobra", 30, "", false, updated, failure) || !updated) _exit(5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Gives the parent its write access back, for opening the boards below and for removing the
    // folder at the end.
    fs::permissions(folder, fs::perms::owner_all);
    // The exit code has a meaning only if the child ended by exiting and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Boards that can only be read must not be mistaken for damaged ones and moved away.
    EXPECT_TRUE(AsideCopies(folder).empty());
    Application::SetPersistentDataPath(folder.string());
    auto page = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
    ASSERT_EQ(page.value.entries.size(), 2u) << "the reader's result stayed out of the file";
}

// Another program holding the boards locked fails a write in milliseconds, not seconds, reads
// go on meanwhile, and writes land again once it lets go.
TEST_F(PlatformServicesTest, LockedBoardsFailFastAndRecover) {
    Init("ace");
    // Stores a score and leaves the services with the boards open, so the lock below meets a
    // connection already in use.
    EXPECT_TRUE(WriteNow(12).value);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "leaderboards.db").string().c_str(), &other), SQLITE_OK);
    // Takes the write lock from a second connection. With a write-ahead log, SQLite still lets
    // readers see the last committed state.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Repeated so that later attempts have to be as quick as the first. The time measured includes
    // the frame that delivers the answer.
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto w = WriteNow(20 + i);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_TRUE(w.isError);
        EXPECT_LT(ms, 500.0);
    }
    auto page = ReadNow(LeaderboardFilter::None, LeaderboardStart::Top);
    EXPECT_FALSE(page.isError) << page.error.message;
    ASSERT_EQ(page.value.entries.size(), 1u);
    // None of the refused scores 20, 21 and 22 has reached the board.
    EXPECT_EQ(page.value.entries[0].score, 12);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No reopening is needed: the same services write again as soon as the lock is gone.
    EXPECT_TRUE(WriteNow(30).value);
}

// Boards that cannot be opened at all fail each request with the reason, logged once.
TEST_F(PlatformServicesTest, BoardsThatCannotOpenAreLoggedOnce) {
    Init("ace");
    // A plain file where a folder is needed makes the path impossible to create, even for root,
    // which permissions would not stop.
    std::ofstream(dir / "file") << "x";
    Application::SetPersistentDataPath((dir / "file" / "data").string());
    for (int i = 0; i < 4; ++i) {
        auto w = WriteNow(10 + i);
        EXPECT_TRUE(w.isError);
        EXPECT_FALSE(w.error.message.empty());
    }
    // Four requests fail, each with its own message to the caller, but the log gets a single line.
    EXPECT_EQ(log.Count("Could not open the leaderboards"), 1);
}

TEST_F(PlatformServicesTest, ScriptedFailuresReachTheCompletion) {
    Init();
    ps.SetFailure(ServiceRequest::LeaderboardWrite, 7, "offline");
    auto w = WriteNow(50);
    EXPECT_TRUE(w.isError);
    EXPECT_EQ(w.error.code, 7);
    EXPECT_EQ(w.error.message, "offline");

    ps.ClearFailure(ServiceRequest::LeaderboardWrite);
    // Deliberately lower than the failed 50: had that been stored, 3 would not replace it and the
    // read below would show 50.
    WriteNow(3);
    // Failures are set per kind of request, so this one leaves writes alone.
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
    // Init is not called in this test, since it would initialise the services before the failure
    // is set.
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
    // A request before initialisation does not throw: it is answered on the next frame like any
    // other, with an error code of its own.
    ps.GetLoggedInUser([&](const ServiceResult<PlatformUser>& u) { user = u; });
    Frames(1);
    EXPECT_TRUE(user.isError);
    EXPECT_EQ(user.error.code, PlatformServices::kNotInitialized);
    EXPECT_TRUE(WriteNow(4).isError);

    // A missing library is reported differently: the call itself throws, and no answer is queued.
    // That is why empty callbacks will do here and why the pending count stays at 0.
    ps.SimulateMissingLibrary(true);
    EXPECT_THROW(ps.Initialize("123"), ServicesLibraryMissing);
    EXPECT_THROW(ps.GetLoggedInUser({}), ServicesLibraryMissing);
    EXPECT_THROW(ps.WriteLeaderboardEntry("Endless0", 1, "", false, {}), ServicesLibraryMissing);
    EXPECT_THROW(ps.LaunchStorePage("123"), ServicesLibraryMissing);
    EXPECT_THROW(ps.CreateMicrophone(), ServicesLibraryMissing);
    EXPECT_EQ(ps.pendingAnswers(), 0u);
}

TEST_F(PlatformServicesTest, UserNameComesFromTheSettingTheEnvironmentOrTheAccount) {
    // An empty name counts as not set, so the lookup falls through to the environment and then to
    // the account.
    Init("");
    const char* saved = getenv("KORVANE_USER");
    // Copied, because the pointer from getenv may no longer be valid once the environment is
    // changed.
    std::string keep = saved ? saved : "";
    unsetenv("KORVANE_USER");
    EXPECT_FALSE(ps.userName().empty());
    setenv("KORVANE_USER", "envpilot", 1);
    EXPECT_EQ(ps.userName(), "envpilot");
    ps.SetUserName("ace");
    EXPECT_EQ(ps.userName(), "ace");
    // The environment belongs to the whole process, so later tests must find it as it was,
    // including a variable that was not set.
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
    // Larger than the 8000 samples the microphone holds at most, so a full read is limited by what
    // was recorded and not by the buffer.
    std::vector<int16_t> buf(9600);
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 0u) << "nothing before Start";
    mic->Start();
    // Two frames of 0.05 s at 8000 samples per second make 800.
    Frames(2, 0.05f);
    ASSERT_EQ(mic->ReadData(buf.data(), buf.size()), 800u);
    // 1 kHz at 8 kHz: eight samples per cycle, peaking at half scale.
    EXPECT_EQ(buf[0], 0);
    // Sample 2 is a quarter of the eight-sample cycle, the peak: 0.5 * 32768 = 16384. Sample 6 is
    // the trough, and sample 10 is the same point one cycle later.
    EXPECT_EQ(buf[2], 16384);
    EXPECT_EQ(buf[6], -16384);
    EXPECT_EQ(buf[10], 16384);

    // One frame adds 400 samples: the read of 100 leaves 300 for the next. The 800 read before
    // were 100 whole cycles, so the peak is at index 2 again.
    Frames(1, 0.05f);
    EXPECT_EQ(mic->ReadData(buf.data(), 100), 100u) << "a small buffer takes part";
    EXPECT_EQ(buf[2], 16384) << "the tone goes on where it left off";
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 300u);

    Frames(4, 1.0f);  // not read for four seconds: only the last second is kept
    // Four seconds produce 32000 samples, of which 8000 remain.
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 8000u);
    mic->Stop();
    // A frame passes after Stop to show that time no longer adds samples.
    Frames(1, 0.05f);
    EXPECT_EQ(mic->ReadData(buf.data(), buf.size()), 0u);
}

}  // namespace
