// The game binary from an empty data folder, started twice.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "support/TempContent.h"

#ifndef KORVANE_BINARY
#error "KORVANE_BINARY must name the game binary"
#endif

namespace {

// Runs the real game binary as a child process and judges it by what it leaves behind: exit
// status, log text and the preference store. StartGame hands back the first two as a GameRun,
// AllKeys reads the store straight through SQLite, and Count searches the log. Both starts share
// one data folder, so the order matters: the store is captured after the first and compared with
// its state after the second.
struct GameRun {
    int status = -1;
    std::string log;
};

GameRun StartGame(const std::string& dataDir, const std::string& logName) {
    std::string logFile = dataDir + "/" + logName;
    // Single quotes keep paths with spaces whole in the shell. Only stderr reaches the log, and
    // std::system blocks until the run ends, so the file is complete when read below.
    std::string cmd = std::string("'") + KORVANE_BINARY + "' --headless --frames 90 --data-dir '" + dataDir +
                      "' 2> '" + logFile + "'";
    GameRun r;
    int rc = std::system(cmd.c_str());
    // A shell that did not exit normally has no exit code, so it stays -1 and can't pass for the 0
    // the test wants.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(logFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.log = ss.str();
    return r;
}

// Every key of the store with its value as text.
std::map<std::string, std::string> AllKeys(const std::string& db) {
    std::map<std::string, std::string> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(h);
        ADD_FAILURE() << "cannot open " << db;
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            // The text pointers last only until the next step, so they are copied here; a NULL
            // column becomes an empty string.
            out[k ? k : ""] = v ? v : "";
        }
    } else {
        ADD_FAILURE() << sqlite3_errmsg(h);
    }
    // Finalize before close, or SQLite refuses to close with a statement outstanding. After a
    // failed prepare the statement is null, which finalize ignores.
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

bool IsBindingKey(const std::string& k) {
    return k.starts_with("motion") || k.starts_with("gamepad");
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(StartupE2E, FirstStartWritesVersionRunCountAndBindingsOnlyAndTheSecondKeepsThem) {
    const std::string dir = test::MakeTempDir("korvane-e2e");
    ASSERT_FALSE(dir.empty());
    const std::string db = dir + "/prefs.db";

    GameRun first = StartGame(dir, "first.log");
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_EQ(Count(first.log, "Deleting preferences due to config version upgrade from 0 to 1"), 1);
    EXPECT_EQ(Count(first.log, "Loaded scene Intro"), 1) << first.log;
    EXPECT_EQ(Count(first.log, "Loaded scene Menu2021"), 1) << first.log;
    EXPECT_LT(first.log.find("Loaded scene Intro"), first.log.find("Loaded scene Menu2021"));
    EXPECT_EQ(Count(first.log, "[error]"), 0) << first.log;

    {
        // Scoped so that this store is gone before AllKeys and the second start open the same
        // database.
        auto store = plat::PrefStore::Open(db);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("ConfigVersion"), 1);
        EXPECT_EQ(store->GetInt("RunNum"), 1);
        // Flat screen (no headset): the gamepad scheme with the generic table, and the motion
        // controllers' defaults, both saved.
        EXPECT_EQ(store->GetString("gamepadPitch Up/Down"), "Axis 2");
        EXPECT_EQ(store->GetInt("gamepadPitch Up/Downinv"), 1);
        EXPECT_EQ(store->GetString("gamepadPrimary Fire"), "JoystickButton5");
        EXPECT_EQ(store->GetString("gamepadNavComp"), "JoystickButton9");
        EXPECT_EQ(store->GetInt("motionPrimary FirexrDevice"), 612);
        EXPECT_EQ(store->GetString("motionPrimary FirexrFeature"), "Trigger");
        EXPECT_EQ(store->GetInt("motionReturn To MenuxrDevice"), 356);
        EXPECT_FALSE(store->HasKey("motionPrimary Fire"));
    }
    auto afterFirst = AllKeys(db);
    int bindingKeys = 0;
    for (auto& [k, v] : afterFirst) {
        // The two bookkeeping keys aside, a key with neither binding prefix fails the test by
        // name.
        if (k == "ConfigVersion" || k == "RunNum") continue;
        EXPECT_TRUE(IsBindingKey(k)) << "a start wrote the setting " << k;
        ++bindingKeys;
    }
    // 27 controls in each of the two saved schemes, each with its "inv" key: the pad's 27 with
    // their text key, the motion scheme's 12 defaults with three controller keys and its 15
    // unbound ones with "None".
    EXPECT_EQ(bindingKeys, 27 * 2 + 12 * 4 + 15 * 2);
    EXPECT_FALSE(afterFirst.contains("virtualPitch Up/Downinv")) << "the stick's defaults are never stored";

    GameRun second = StartGame(dir, "second.log");
    ASSERT_EQ(second.status, 0) << second.log;
    // The shorter text matches a wipe between whatever versions.
    EXPECT_EQ(Count(second.log, "Deleting preferences"), 0);
    auto afterSecond = AllKeys(db);
    EXPECT_EQ(afterSecond.at("RunNum"), "2");
    // The run count went from 1 to 2, so it leaves both maps before they are compared whole,
    // values included.
    afterFirst.erase("RunNum");
    afterSecond.erase("RunNum");
    EXPECT_EQ(afterSecond, afterFirst) << "the second start changes nothing but the run count";

    std::error_code ec;
    // With the error code passed, a failed removal doesn't throw and so can't fail the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
