/*
 * Checks that a fatal signal leaves one crash report and that the process still dies of that
 * signal. Each crash happens in a forked child, which sets its data path, installs the reporter
 * and raises the signal; the parent waits for it and then reads the report folder. Handlers and
 * paths set in the child vanish with it, so the parent has no reporter state to undo. The child
 * leaves through _exit, because a normal return would carry on running the test program a second
 * time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/analytics/CrashReporter.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"

using namespace plat;

namespace {

namespace fs = std::filesystem;

class CrashReporterTest : public testing::TestWithParam<int> {
protected:
    World world;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "crash-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Lists the files whose names start with "crash-". The folder appears only once a child has
    // made it, and directory_iterator would throw on a missing one, hence the check first.
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        if (!fs::exists(dir / "data")) return out;
        for (auto& e : fs::directory_iterator(dir / "data")) {
            if (e.path().filename().string().starts_with("crash-")) out.push_back(e.path());
        }
        return out;
    }

    fs::path dir;
};

// The handler is installed only in a child, so this test process keeps its own.
TEST_P(CrashReporterTest, FatalSignalWritesOneReportWithABacktrace) {
    const int sig = GetParam();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Application::SetPersistentDataPath((dir / "data").string());
        // The second call passes different names, so the report's text shows which start took
        // effect. It must return false and leave the first names in place.
        bool first = CrashReporter::Start("korvane-crash-7", "SF0.1.3");
        bool second = CrashReporter::Start("other-project", "other-release");
        // Assertions made in the child would not reach the parent's results, so a failed check is
        // passed on as exit code 3, which the parent prints.
        if (!first || second || !CrashReporter::isStarted()) _exit(3);
        raise(sig);
        _exit(4);  // not reached: the report handler lets the signal end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit was not killed by a signal and fails here. Code 3 then means
    // the start checks failed, and 4 that raise returned.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig) << "the process still dies of its signal";

    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The report's name ends in the pid of the crashed process, for example "-4242.txt", and fork
    // gave the parent that number.
    EXPECT_NE(reports[0].filename().string().find("-" + std::to_string(child) + ".txt"), std::string::npos);
    std::ifstream in(reports[0]);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("project: korvane-crash-7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("release: SF0.1.3\n"), std::string::npos) << "the second start is ignored";
    EXPECT_EQ(text.find("other"), std::string::npos);
    EXPECT_NE(text.find("signal: " + std::to_string(sig) + " ("), std::string::npos);
    const size_t bt = text.find("backtrace:\n");
    ASSERT_NE(bt, std::string::npos);
    // One line per frame, each with its address.
    std::string frames = text.substr(bt + 11);
    EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 2);
    EXPECT_NE(frames.find("[0x"), std::string::npos) << frames;
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReporterTest, testing::Values(SIGSEGV, SIGABRT, SIGFPE));

// Start creates the report folder ahead of time but must put nothing in it. The child reports a
// wrong ReportFolder as exit code 5.
TEST(CrashReporterStart, WritesNothingUntilACrash) {
    std::string tmpl = (fs::temp_directory_path() / "crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        World world;
        Application::SetPersistentDataPath(tmpl + "/data");
        CrashReporter::Start("p", "r");
        _exit(CrashReporter::ReportFolder() == tmpl + "/data" ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // is_empty throws when the folder does not exist, so this line also fails if Start did not
    // make it.
    EXPECT_TRUE(fs::is_empty(tmpl + "/data")) << "the folder is made, no report written";
    fs::remove_all(tmpl);
}

// Crashes in a child and returns the folder's report files.
std::vector<fs::path> CrashIn(void (*setup)(const std::string&), const std::string& arg,
                              const fs::path& folder) {
    // The setup is a plain function pointer, so the lambdas passed in cannot capture; the folder
    // reaches them through arg.
    pid_t child = fork();
    if (child == 0) {
        World world;
        setup(arg);
        raise(SIGSEGV);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<fs::path> out;
    EXPECT_TRUE(WIFSIGNALED(status));
    std::error_code ec;
    // With the error_code overload a folder that cannot be opened gives an empty range. The caller
    // then sees zero reports instead of an exception.
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().starts_with("crash-")) out.push_back(e.path());
    return out;
}

TEST_F(CrashReporterTest, InstalledBeforeStartAndUnderLongDataPaths) {
    // Installed first thing: a crash before any start still leaves a report.
    auto early = CrashIn([](const std::string& d) { CrashReporter::Install(d); }, dir.string(), dir);
    EXPECT_EQ(early.size(), 1u);
    // The last case below counts reports in this same folder, so the early one has to go first.
    for (auto& p : early) fs::remove(p);

    // 1,100 bytes: longer than any fixed buffer the path once went into.
    fs::path longDir = dir;
    while (longDir.string().size() < 1100) longDir /= std::string(200, 'd');
    auto deep = CrashIn(
        [](const std::string& d) {
            Application::SetPersistentDataPath(d);
            CrashReporter::Start("p", "r");
        },
        longDir.string(), longDir);
    EXPECT_EQ(deep.size(), 1u) << longDir.string().size();

    // Beyond what the system opens: the temp folder takes the report.
    fs::path tooLong = dir;
    while (tooLong.string().size() < 5000) tooLong /= std::string(200, 'x');
    // Set before the fork so that the child inherits it. The fallback report then lands in this
    // test's own folder, where it can be counted.
    setenv("TMPDIR", dir.c_str(), 1);
    auto temp = CrashIn(
        [](const std::string& d) {
            Application::SetPersistentDataPath(d);
            CrashReporter::Start("p", "r");
        },
        tooLong.string(), dir);
    unsetenv("TMPDIR");
    EXPECT_EQ(temp.size(), 1u);
}

}  // namespace
