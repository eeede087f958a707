// The game binary's start: its arguments, a start scene that cannot load, a store it cannot use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempContent.h"

#ifndef KORVANE_BINARY
#error "KORVANE_BINARY must name the game binary"
#endif

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string err;
};

// `env` goes before the command ("VAR=value "); `args` is shell text.
// `window`: under a virtual display (the caller checks xvfb-run exists) instead of --headless.
GameRun Game(const std::string& dir, const std::string& args, const std::string& env = "",
             bool window = false) {
    const std::string errFile = dir + "/stderr.txt";
    const std::string cmd =
        (window ? "xvfb-run -a -s '-screen 0 640x480x24' env LIBGL_ALWAYS_SOFTWARE=1 " : "") + env + "'" +
        KORVANE_BINARY + "'" + (window ? " " : " --headless ") + args + " 2> '" + errFile + "' > /dev/null";
    GameRun r;
    const int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

class AppStartE2E : public testing::Test {
protected:
    AppStartE2E() : dir(test::MakeTempDir("korvane-app")) {}
    ~AppStartE2E() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string data() const { return dir + "/data"; }
    std::string dir;
};

TEST_F(AppStartE2E, FramesThatAreNoCountAreRefusedWithTheUsage) {
    for (const char* bad : {"''", "99999999999999999999999", "-1", "12x", "' 5'"}) {
        SCOPED_TRACE(bad);
        GameRun r = Game(dir, std::string("--frames ") + bad + " --data-dir '" + data() + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--frames needs a number"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: korvane"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Game(dir, "--frames 0 --data-dir '" + data() + "'").status, 0);
}

TEST_F(AppStartE2E, StartSceneThatCannotLoadEndsTheGame) {
    test::TempContent content;
    content.Write("scenes/Broken.json", "{\"objects\": [");
    content.Write("scenes/Empty.json", "{\"objects\": []}");
    const std::string env = "KORVANE_CONTENT_DIR='" + content.dir() + "' ";
    for (const char* scene : {"Broken", "Missing"}) {
        SCOPED_TRACE(scene);
        GameRun r =
            Game(dir, std::string("--frames 30 --scene ") + scene + " --data-dir '" + data() + "'", env);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(std::string("the start scene \"") + scene + "\" could not be loaded"),
                  std::string::npos)
            << r.err;
    }
    // Fewer frames than the load takes still end with the verdict.
    EXPECT_EQ(Game(dir, "--frames 0 --scene Broken --data-dir '" + data() + "'", env).status, 1);
    EXPECT_EQ(Game(dir, "--frames 30 --scene Empty --data-dir '" + data() + "'", env).status, 0);
}

TEST_F(AppStartE2E, StoreThatCannotOpenIsSaidWithItsPathAndReason) {
    std::ofstream(dir + "/file") << "x";
    const std::string path = dir + "/file/prefs.db";
    GameRun r = Game(dir, "--frames 5 --data-dir '" + dir + "/file'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("korvane: settings will not be saved: could not open the preference store " + path),
              std::string::npos)
        << r.err;
}

// Warnings while the window opens reach the log: with no usable font the game says so.
TEST_F(AppStartE2E, WindowWithNoUsableFontSaysSo) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    test::TempContent content;
    content.Write("scenes/Empty.json", "{\"objects\": []}");
    content.Write("resources/Fonts/Default.json", "{\"regular\": [\"NoSuchFace.ttf\"], \"bold\": []}");
    // The GL driver keeps allocations for the process's life that a leak check would report; the
    // window tests run without the leak check for the same reason.
    GameRun r = Game(dir, "--frames 5 --scene Empty --data-dir '" + data() + "'",
                     "KORVANE_CONTENT_DIR='" + content.dir() + "' ASAN_OPTIONS=detect_leaks=0 ", true);
    if (r.err.find("running in a window") == std::string::npos) GTEST_SKIP() << "no window: " << r.err;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Font '" + content.dir() + "/resources/Fonts/NoSuchFace.ttf' could not be opened"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("No text drawn: no font face could be opened"), std::string::npos) << r.err;
}

}  // namespace
