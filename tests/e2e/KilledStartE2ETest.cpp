// The game killed at each database write of a first start and of a version upgrade: the next
// start must find every binding, the campaign progress and a sound store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/TempContent.h"

#if !defined(KORVANE_BINARY) || !defined(KORVANE_KILLSHIM)
#error "KORVANE_BINARY and KORVANE_KILLSHIM must name the game and the kill shim"
#endif

namespace {

namespace fs = std::filesystem;

// The exit status of one start (-signal when killed).
int Start(const std::string& data, const std::string& env) {
    // The shim comes after an ASan runtime when the game has one.
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" " + env + " '" +
                            KORVANE_BINARY + "' --headless --frames 60 --data-dir '" + data +
                            "' > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    if (WIFSIGNALED(rc)) return -WTERMSIG(rc);
    // When the shell ran the game as a child, a kill comes back as exit status 128 plus the
    // signal: SIGKILL is 9, so 137 becomes -9, the same value the branch above gives when the
    // signal reaches us directly.
    if (WIFEXITED(rc) && WEXITSTATUS(rc) > 128) return -(WEXITSTATUS(rc) - 128);  // via the shell
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// What one look at prefs.db found; integrity stays empty if the database could not be opened or
// checked, so it cannot pass for "ok".
struct Store {
    std::string integrity;
    std::map<std::string, std::string> rows;
};

Store Read(const std::string& data) {
    Store s;
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a store neither creates a missing file nor changes one
    // the next start depends on.
    if (sqlite3_open_v2((data + "/prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* v = sqlite3_column_text(st, 1);
                // Values are read as text whatever their stored type, so the integer 9 compares as
                // "9"; a NULL value becomes an empty string.
                s.rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    v ? reinterpret_cast<const char*>(v) : "";
            }
        }
        sqlite3_finalize(st);
    }
    // SQLite refuses to close while statements are open, so both are finalized first; a handle
    // from a failed open needs closing too.
    sqlite3_close(db);
    return s;
}

// Narrows a store to its binding rows, so that two stores compare equal whatever else they hold.
std::map<std::string, std::string> Bindings(const Store& s) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : s.rows)
        if (k.starts_with("motion") || k.starts_with("gamepad")) out[k] = v;
    return out;
}

void MakeOldStore(const std::string& data) {
    fs::create_directories(data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.db").c_str(), &db), SQLITE_OK);
    // Version 0 with progress at 9 and no binding rows: the upgrade has to add the bindings and
    // keep the 9.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                           "WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('ConfigVersion', 0, 0), ('HighestMission', 0, 9);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(KilledStartE2E, EveryDatabaseWriteOfAFirstStartAndAnUpgrade) {
    const std::string dir = test::MakeTempDir("korvane-killed");
    const std::string shim = std::string("LD_PRELOAD='") + KORVANE_KILLSHIM + "'";
    ASSERT_EQ(Start(dir + "/reference", ""), 0);
    const auto reference = Bindings(Read(dir + "/reference"));
    // Without this floor an empty reference would match a store that had lost its bindings.
    ASSERT_GT(reference.size(), 50u);

    for (bool upgrade : {false, true}) {
        SCOPED_TRACE(upgrade ? "upgrade" : "first start");
        const std::string probe = dir + "/probe";
        fs::remove_all(probe);
        if (upgrade) MakeOldStore(probe);
        // A full run under the shim counts the writes, separately for each case because the two
        // begin from different stores.
        ASSERT_EQ(Start(probe, shim + " KILLTEST_COUNT='" + dir + "/count'"), 0);
        int writes = 0;
        std::ifstream(dir + "/count") >> writes;
        ASSERT_GT(writes, 0);
        int intact = 0;
        // Every write gets its own kill on a freshly made store: a count of 3 means runs killed at
        // 1, 2 and 3.
        for (int at = 1; at <= writes; ++at) {
            const std::string data = dir + "/run";
            fs::remove_all(data);
            if (upgrade) MakeOldStore(data);
            // The exit must be the kill itself; a start that ended normally would prove nothing
            // about that write.
            EXPECT_EQ(Start(data, shim + " KILLTEST_AT=" + std::to_string(at)), -SIGKILL) << at;
            // The same directory again without the shim, so this start has to recover whatever the
            // killed one left.
            ASSERT_EQ(Start(data, ""), 0) << at;
            Store after = Read(data);
            // Progress is compared only for an upgrade, since a first start has no earlier
            // progress to keep.
            const bool ok = after.integrity == "ok" && Bindings(after) == reference &&
                            (!upgrade || after.rows["HighestMission"] == "9");
            EXPECT_TRUE(ok) << "killed at write " << at << " of " << writes << ": " << after.integrity << ", "
                            << Bindings(after).size() << " binding keys, HighestMission "
                            << after.rows["HighestMission"];
            intact += ok;
        }
        EXPECT_EQ(intact, writes);
    }
    fs::remove_all(dir);
}

}  // namespace
