/*
 * Checks that PrefStore keeps typed values in an SQLite file across closing, process death,
 * damage, missing rights and locking. Each test works in its own temporary folder and gathers log
 * messages through a listener, since warnings and errors are part of what is expected. A usual
 * test writes through one store, closes it, then opens the path again to see what really reached
 * the disk. Tests of sudden ends and reduced rights do their work in a forked child and report
 * back through its exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using plat::LogLevel;
using plat::PrefStore;

struct Logged {
    LogLevel level;
    std::string message;
};

class PrefStoreTest : public testing::Test {
protected:
    plat::World world_;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so tmpl holds the real folder
        // name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The data folder is not created here; opening a store has to do that.
        path_ = (dir_ / "data" / "prefs.db").string();
        token_ = plat::Log::AddListener([this](const std::string& m, const std::string&, LogLevel l) {
            logged_.push_back({l, m});
        });
    }
    // The listener captures this fixture, so it must go before the fixture does. Resetting the
    // current store closes a file that may be open in the folder deleted next.
    void TearDown() override {
        plat::Log::RemoveListener(token_);
        PrefStore::SetCurrent(nullptr);
        fs::remove_all(dir_);
    }

    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& l : logged_) n += l.level == level;
        return n;
    }
    // Finds files set aside next to the store, by name prefix. The data folder must exist, or the
    // iterator throws.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path())) {
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) found.push_back(e.path());
        }
        return found;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // can be read right after it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // A store file with enough rows to span several pages.
    void MakeValidStore() {
        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        // The text alone comes to 300 * 100 = 30000 bytes, well over the three pages of 4096 that
        // the damage test asks for. The store closes when the function returns.
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }

    fs::path dir_;
    std::string path_;
    int token_ = 0;
    std::vector<Logged> logged_;
};

// Keys are data: separators, quotes, SQL, path pieces and NULs must not change what they mean.
const std::vector<std::string> kOddKeys = {
    "gamepad Fire (Primary)/key",
    "motion Throttle (Axis)/invert",
    "it's a \"key\"; DROP TABLE prefs; --",
    "../../prefs.db",
    "%_*?",
    "",
    "\xc3\xbcnicode \xe2\x9c\x93",
    std::string("with\0nul", 8),
    "with",
};

TEST_F(PrefStoreTest, ValuesSurviveCloseAndReopenUnderAnyKey) {
    {
        auto store = PrefStore::Open(path_);  // its folder does not exist yet
        ASSERT_NE(store, nullptr);
        // Each key gets a different number, so two keys that were treated as one, such as "with"
        // and the one with a NUL after it, would show as a wrong value.
        for (size_t i = 0; i < kOddKeys.size(); ++i) store->SetInt(kOddKeys[i], int(i) + 100);
        store->SetInt("RunNum", INT_MIN);
        store->SetInt("HighestMission", INT_MAX);
        store->SetFloat("ViewScale", 0.1f);
        store->SetFloat("Tiny", -1e-30f);
        store->SetString("PlayerName", "Ace \xe2\x9c\x93");
        // The length is given because a plain literal would end at the NUL.
        store->SetString("Blob", std::string("a\0b", 3));
        store->SetString("Empty", "");
        store->SetInt("Retyped", 5);
        // A second write under the same key replaces the type as well as the value, so GetInt
        // finds no number there later.
        store->SetString("Retyped", "now text");
    }
    EXPECT_TRUE(fs::exists(path_));

    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < kOddKeys.size(); ++i) {
        EXPECT_TRUE(store->HasKey(kOddKeys[i])) << i;
        EXPECT_EQ(store->GetInt(kOddKeys[i]), int(i) + 100) << i;
    }
    EXPECT_EQ(store->GetInt("RunNum"), INT_MIN);
    EXPECT_EQ(store->GetInt("HighestMission"), INT_MAX);
    EXPECT_EQ(store->GetFloat("ViewScale"), 0.1f);
    EXPECT_EQ(store->GetFloat("Tiny"), -1e-30f);
    EXPECT_EQ(store->GetString("PlayerName"), "Ace \xe2\x9c\x93");
    EXPECT_EQ(store->GetString("Blob"), std::string("a\0b", 3));
    EXPECT_TRUE(store->HasKey("Empty"));
    // An empty string that was stored is a value; the default is for keys that are missing or of
    // another type.
    EXPECT_EQ(store->GetString("Empty", "def"), "");
    EXPECT_EQ(store->GetString("Retyped"), "now text");
    EXPECT_EQ(store->GetInt("Retyped", -1), -1);
    // The start of a stored key is not itself a key.
    EXPECT_FALSE(store->HasKey("gamepad Fire (Primary)"));
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(Count(LogLevel::Warning) + Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    auto store = PrefStore::Open(":memory:");
    ASSERT_NE(store, nullptr);
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);
    // Text that looks like a number stays text: GetInt must give the default here and not 7.
    store->SetString("s", "7");

    // HasKey does not look at the type, so true from it does not promise that a particular getter
    // will find a value.
    for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt("i", -1), 3);
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "def"), "def");
    EXPECT_EQ(store->GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "def"), "def");
    EXPECT_EQ(store->GetString("s", "def"), "7");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllAreKept) {
    {
        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        for (const auto& key : kOddKeys) store->SetInt(key, 1);
        store->DeleteKey("with");
        // Deleting a key that does not exist is allowed; the error count at the end stays 0.
        store->DeleteKey("never set");
        EXPECT_FALSE(store->HasKey("with"));
        // Deleting "with" must leave the longer key that shares its first four bytes before the
        // NUL.
        EXPECT_TRUE(store->HasKey(std::string("with\0nul", 8)));
        EXPECT_EQ(store->GetInt("with", -1), -1);
    }
    {
        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("with"));
        EXPECT_TRUE(store->HasKey("gamepad Fire (Primary)/key"));
        store->DeleteAll();
        for (const auto& key : kOddKeys) EXPECT_FALSE(store->HasKey(key));
        store->SetInt("ConfigVersion", 1);  // still usable after a wipe
    }
    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    // Asked again from a new store, so the wipe must have been written to the file and not just to
    // the open object.
    for (const auto& key : kOddKeys) EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetInt("ConfigVersion"), 1);
    EXPECT_EQ(Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, UnreadableFileIsMovedAsideForAFreshStore) {
    enum Damage { Garbage, GarbagePages, Truncated, EmptyFile };
    const struct {
        Damage damage;
        // An empty file is what SQLite itself starts a new database from, so it is used in place,
        // without a warning or a copy.
        bool movedAside;
    } cases[] = {{Garbage, true}, {GarbagePages, true}, {Truncated, true}, {EmptyFile, false}};

    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.damage));
        // A fresh folder per round; otherwise copies from earlier rounds would be counted too.
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        logged_.clear();
        if (c.damage == Garbage) {
            std::string bytes;
            // A fixed pattern without a database header, so the file is not recognised at all.
            for (int i = 0; i < 5000; ++i) bytes += char(i * 37 + 11);
            WriteFile(path_, bytes);
        } else if (c.damage == EmptyFile) {
            WriteFile(path_, "");
        } else {
            MakeValidStore();
            std::string bytes = ReadFile(path_);
            ASSERT_GT(bytes.size(), 4096u * 3);
            if (c.damage == GarbagePages) {
                // The first page stays whole, so the header looks right and the damage shows only
                // when later pages are read.
                for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xAB);
            } else {
                // One and a half pages remain of a file whose header still describes a longer one.
                bytes.resize(4096 + 2048);
            }
            WriteFile(path_, bytes);
        }
        const std::string before = ReadFile(path_);

        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(Count(LogLevel::Error), 0);
        // For the cases built from a valid store this key was there before, so its absence shows
        // that a new store was started and no rows were salvaged.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("HighestMission", 9);
        EXPECT_EQ(store->GetInt("HighestMission"), 9);
        // Closed before the folder is examined and the path is opened again.
        store.reset();

        auto copies = CorruptCopies();
        if (c.movedAside) {
            ASSERT_EQ(Count(LogLevel::Warning), 1);
            EXPECT_NE(logged_[0].message.find(path_), std::string::npos) << logged_[0].message;
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(ReadFile(copies[0]), before);  // kept for a look, byte for byte
        } else {
            EXPECT_EQ(Count(LogLevel::Warning), 0);
            EXPECT_TRUE(copies.empty());
        }

        // The fresh file is a sound store now.
        logged_.clear();
        // Opening a second time must find the value and stay silent, so the replacement is not
        // itself taken for a damaged file.
        store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("HighestMission"), 9);
        EXPECT_TRUE(logged_.empty());
    }
}

TEST_F(PrefStoreTest, FileWithoutAccessIsMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
    for (fs::perms mode : {fs::perms::none}) {
        fs::remove_all(dir_ / "data");
        MakeValidStore();
        // The file loses its rights but the folder keeps them. Renaming a file depends on the
        // folder, so it can still be moved.
        fs::permissions(path_, mode);
        logged_.clear();

        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(Count(LogLevel::Warning), 1);
        EXPECT_EQ(CorruptCopies().size(), 1u);
        store->SetInt("RunNum", 2);
        EXPECT_EQ(store->GetInt("RunNum"), 2);
        EXPECT_EQ(Count(LogLevel::Error), 0);
    }
}

TEST_F(PrefStoreTest, WriteIsKeptWhenTheProcessEndsWithoutClosing) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports failure through _exit codes. A failed ASSERT would return from the
        // test body and let a second copy of the test run carry on.
        auto store = PrefStore::Open(path_);
        if (!store) _exit(2);
        store->SetInt("RunNum", 7);
        store->SetString("gamepad Fire (Primary)/key", "JoystickButton5");
        // Dropping ownership keeps the destructor from running, and _exit skips further cleanup.
        // The values can therefore survive only if each write was committed when it was made.
        store.release();  // never closed
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("RunNum"), 7);
    EXPECT_EQ(store->GetString("gamepad Fire (Primary)/key"), "JoystickButton5");
    EXPECT_EQ(Count(LogLevel::Warning) + Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, FailedWriteIsLoggedAndTheStoreCarriesOn) {
    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    store->SetInt("RunNum", 1);

    // Another process holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a change having to be made first.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("RunNum", 2);
    EXPECT_EQ(Count(LogLevel::Error), 1);
    // The failed value 2 must not be remembered either: the getter still gives what is in the
    // file.
    EXPECT_EQ(store->GetInt("RunNum"), 1);  // readers are not blocked
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the same store object writes again, without being reopened and without
    // a new error.
    store->SetInt("RunNum", 3);
    EXPECT_EQ(store->GetInt("RunNum"), 3);
    EXPECT_EQ(Count(LogLevel::Error), 1);
}

TEST_F(PrefStoreTest, CurrentStoreFallsBackToMemory) {
    // A folder that cannot be made: its parent is a file.
    WriteFile(dir_ / "file", "x");
    // Open itself does not fall back: it logs one error and returns null, and the caller decides
    // what to do.
    EXPECT_EQ(PrefStore::Open((dir_ / "file" / "prefs.db").string()), nullptr);
    EXPECT_EQ(Count(LogLevel::Error), 1);

    PrefStore::SetCurrent(nullptr);
    // With no store set, Current still returns a usable one, and both calls reach the same store.
    PrefStore::Current().SetInt("RunNum", 4);
    EXPECT_EQ(PrefStore::Current().GetInt("RunNum"), 4);

    PrefStore::SetCurrent(PrefStore::Open(path_));
    // Values held in memory are not carried over into a file store that is set later.
    EXPECT_FALSE(PrefStore::Current().HasKey("RunNum"));
    PrefStore::Current().SetInt("RunNum", 5);
    PrefStore::SetCurrent(nullptr);  // closes the file store
    // The memory store begins empty again, so the 4 written earlier is gone as well as the 5,
    // which lives in the file.
    EXPECT_FALSE(PrefStore::Current().HasKey("RunNum"));

    auto reopened = PrefStore::Open(path_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("RunNum"), 5);
}

// Runs `check` in a child process that may not write the store (as another user when this runs
// as root); returns the child's exit code, 0 when every check held.
int AsReader(const fs::path& dir, const std::string& path, int (*check)(const std::string&)) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            // File modes do not stop root, so the child changes user. The folder from mkdtemp is
            // open to its owner alone, so it and the data folder must first let others in to reach
            // the file.
            fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(fs::path(path).parent_path(),
                            fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
            // The group is changed first, because after setuid the process no longer has the right
            // to do it.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        } else {
            fs::permissions(path, fs::perms::owner_read);
            // Without write access to the folder, SQLite cannot create side files next to the
            // database either. The file's mode is changed before the folder's.
            fs::permissions(fs::path(path).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        }
        plat::World world;
        _exit(check(path));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 99;
    // Gives the owner write access again, without which the folder's contents could not be deleted
    // in TearDown.
    if (geteuid() != 0) fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all);
    return WEXITSTATUS(status);
}

TEST_F(PrefStoreTest, StoreThatMayOnlyBeReadKeepsItsValuesAndSavesNothing) {
    {
        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("HighestMission", 9);
        store->SetString("region", "EU");
    }
    const std::string before = ReadFile(path_);
    // Each return code marks one failed check, so the value of rc tells which one it was.
    int rc = AsReader(dir_, path_, [](const std::string& path) {
        auto store = PrefStore::Open(path);
        if (!store) return 1;
        if (store->GetInt("HighestMission") != 9 || store->GetString("region") != "EU") return 2;
        if (store->notSavedReason().find(path) == std::string::npos) return 3;
        if (store->notSavedReason().find("can only be read") == std::string::npos) return 4;
        store->SetInt("HighestMission", 10);  // kept for the run only
        if (store->GetInt("HighestMission") != 10) return 5;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(CorruptCopies().empty());
    // Byte for byte the same, so neither opening the file nor the refused write touched it.
    EXPECT_EQ(ReadFile(path_), before);
    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("HighestMission"), 9);
    EXPECT_EQ(store->notSavedReason(), "");
}

TEST_F(PrefStoreTest, FileLaidOutAsSomethingElseIsMovedAside) {
    // SQLite can open these files, and each has something called prefs, but its shape breaks what
    // the store relies on. In turn: no unique key, a view in place of a table, a trigger that
    // empties the table after an insert, and an extra column.
    const char* layouts[] = {
        // No key on "key": every write would add a row and reads would find the first one.
        "CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES('HighestMission', 0, "
        "3);",
        "CREATE TABLE real(key TEXT PRIMARY KEY, kind INTEGER, value);"
        "CREATE VIEW prefs AS SELECT key, kind, value FROM real;",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, extra);",
    };
    for (const char* sql : layouts) {
        SCOPED_TRACE(sql);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        logged_.clear();

        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(CorruptCopies().size(), 1u);
        EXPECT_EQ(Count(LogLevel::Warning), 1);
        store->SetInt("HighestMission", 9);
        // Writing the same key twice needs a unique key to replace the row, which the first layout
        // could not do.
        store->SetInt("HighestMission", 10);
        EXPECT_EQ(store->GetInt("HighestMission"), 10);
    }
}

TEST_F(PrefStoreTest, ValuesBeyondTheirTypeGiveTheDefault) {
    MakeValidStore();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Written straight into the table, since the setters could not produce such rows. The second
    // column is the kind: 0 is read by GetInt, 1 by GetFloat and 2 by GetString.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('big', 0, 1099511627779), ('low', 0, -4294967300),"
                           "('huge', 1, 1e300), ('textInt', 0, 'x'), ('blobText', 2, x'00')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    // 1099511627779 is 2^40 + 3, so cutting it to 32 bits would give a believable 3; -4294967300
    // would become -4 in the same way. The 64-bit getter returns the first one whole.
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetInt64("big", -1), 1099511627779);
    EXPECT_EQ(store->GetInt("low", -1), -1);
    // 1e300 is a valid double but far beyond the range of a float.
    EXPECT_EQ(store->GetFloat("huge", -1), -1);
    EXPECT_EQ(store->GetInt("textInt", -1), -1);
    EXPECT_EQ(store->GetString("blobText", "def"), "def");
    // Five reads above fall back to the default but three warnings are logged, so a fallback is
    // not in itself a reason for one.
    EXPECT_EQ(Count(LogLevel::Warning), 3);
}

TEST_F(PrefStoreTest, WritesOfATransactionLandTogetherOrNotAtAll) {
    // The first round ends the process with the outer transaction open, the second commits it
    // first.
    for (bool commit : {false, true}) {
        fs::remove_all(dir_ / "data");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = PrefStore::Open(path_);
            if (!store) _exit(2);
            // Written before Begin, so it is committed by itself and must survive in both rounds.
            store->SetInt("before", 1);
            store->Begin();
            store->SetInt("a", 1);
            store->Begin();  // nested: joins the outer one
            store->SetString("b", "two");
            // Closes the inner level only. If it committed for real, "a" and "b" would be found in
            // the round without the outer Commit.
            store->Commit();
            store->SetInt("c", 3);
            if (commit) store->Commit();
            store.release();
            _exit(0);  // as if killed: nothing closes the file
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto store = PrefStore::Open(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("before"), 1);
        // The three keys must share one fate, including "c", which was written after the inner
        // Commit.
        EXPECT_EQ(store->HasKey("a"), commit);
        EXPECT_EQ(store->HasKey("b"), commit);
        EXPECT_EQ(store->HasKey("c"), commit);
    }
}

TEST_F(PrefStoreTest, StoreThatCannotOpenIsKeptInMemoryWithTheReason) {
    WriteFile(dir_ / "file", "x");
    const std::string path = (dir_ / "file" / "prefs.db").string();
    // Open returns null for a path like this one, while this call hands back a working store and
    // keeps the cause in notSavedReason, where a caller can find out that nothing will be saved.
    auto store = PrefStore::OpenOrKeepInMemory(path);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->notSavedReason().find(path), std::string::npos) << store->notSavedReason();
    EXPECT_NE(store->notSavedReason().find("could not create the folder"), std::string::npos)
        << store->notSavedReason();
    store->SetInt("RunNum", 3);
    EXPECT_EQ(store->GetInt("RunNum"), 3);
}

}  // namespace
