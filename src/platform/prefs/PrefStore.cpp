/*
 * Keeps typed preferences in one SQLite table and hands each world its current store. Open creates
 * or repairs the file and compiles the statements in kSql once; the getters and setters then bind,
 * step and reset those cached statements. A getter falls back to the caller's default when the row
 * is missing or of another kind, and failed calls are logged, not thrown. A store without a
 * database still works, but answers with defaults and drops writes. Begin and Commit nest, and
 * only the outermost pair reaches the database.
 */
#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/SqliteFile.h"
#include "platform/engine/World.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// These numbers are written to the kind column, so changing one would make existing rows read as
// another type.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Prepare compiles entry i into stmts_[i], so the order here must match the indices used to pick a
// statement. Replacing a row also replaces its kind: after SetString, GetInt on the same key gives
// its default.
const char* const kSql[] = {
    "SELECT 1 FROM prefs WHERE key = ?1",
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// The store each world reads and writes; made in memory on first use.
struct CurrentStore final : WorldSystem {
    std::unique_ptr<PrefStore> store;
};

// Leaves a cached statement ready for its next use, however the call ends.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    // Without the reset a stepped read would stay open, and the next bind on the statement would
    // fail.
    ~ResetOnExit() { sqlite3_reset(stmt); }
};

bool BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // The length goes to SQLite as an int, so longer text is refused before the cast can cut it.
    if (text.size() > size_t(INT_MAX)) return false;
    // The text outlives the statement's use of it: it is reset before the call returns.
    return sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

// The value column has no declared type, so SQLite stores each value as it was bound and the
// getters can check its type.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

const SqliteLayout kLayout{kCreateTable, "prefs", "key:1,kind:0,value:0",
                           2000};  // a locked file is waited for up to 2 s

}  // namespace

// Makes at most two attempts. An unreadable file is moved aside after the first, and the second
// starts a new one; other failures end the loop at once. A file that can only be read still gives
// a working store, with notSaved_ telling why changes are lost.
std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string* failureOut) {
    const bool inMemory = path == ":memory:";
    std::string failure;
    auto give_up = [&](std::string why) -> std::unique_ptr<PrefStore> {
        if (failureOut) *failureOut = why;
        return nullptr;
    };
    if (!inMemory) {
        fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            Log::ErrorFormat("Could not create the preferences folder {0}: {1}", folder.string(),
                             ec.message());
            return give_up("could not create the folder " + folder.string() + ": " + ec.message());
        }
    }
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = nullptr;
        SqliteOpened result = SqliteFile::Open(path, kLayout, db, failure);
        if (result == SqliteOpened::Ok || result == SqliteOpened::ReadOnly) {
            // The store owns db from here on. If Prepare fails, leaving this block closes the
            // database before the file is moved.
            std::unique_ptr<PrefStore> store(new PrefStore(db));
            if (store->Prepare()) {
                if (result == SqliteOpened::ReadOnly) {
                    store->notSaved_ = "the preference store " + path + " can only be read (" + failure + ")";
                    Log::WarningFormat("{0}; its settings are used, changes will not be saved",
                                       store->notSaved_);
                }
                return store;
            }
            // A database, but not laid out as a store.
            failure = sqlite3_errmsg(db);
            result = SqliteOpened::Corrupt;
        }
        // A store in memory has no file to move, and a second corrupt result would only repeat the
        // first.
        if (result != SqliteOpened::Corrupt || inMemory || attempt > 0) break;
        // Copied because MoveAside is handed the same string for its own failure.
        std::string reason = failure;
        std::string aside = SqliteFile::MoveAside(path, failure);
        if (aside.empty()) {
            Log::ErrorFormat("Could not move the unreadable preference store {0} aside: {1}", path, failure);
            return give_up("it is unreadable (" + reason + ") and could not be moved aside: " + failure);
        }
        Log::WarningFormat(
            "The preference store {0} was unreadable ({1}); moved it to {2} and started a new one", path,
            reason, aside);
    }
    Log::ErrorFormat("Could not open the preference store {0}: {1}", path, failure);
    return give_up(failure);
}

// Never returns null: it tries the file, then memory, then a store with no database. In the last
// two cases notSaved_ carries the reason the file could not be used.
std::unique_ptr<PrefStore> PrefStore::OpenOrKeepInMemory(const std::string& path) {
    std::string failure;
    std::unique_ptr<PrefStore> store = Open(path, &failure);
    if (store) return store;
    store = Open(":memory:");
    if (!store) store.reset(new PrefStore(nullptr));
    store->notSaved_ = "could not open the preference store " + path + ": " + failure;
    return store;
}

PrefStore& PrefStore::Current() {
    auto& current = World::Current().System<CurrentStore>().store;
    if (!current) current = Open(":memory:");
    // Without even an in-memory database, a store that keeps nothing still answers with defaults.
    if (!current) current.reset(new PrefStore(nullptr));
    return *current;
}

// The previous store is destroyed here, so references taken from Current() before this call must
// not be used again. Passing null makes the next Current() open a fresh one in memory.
void PrefStore::SetCurrent(std::unique_ptr<PrefStore> store) {
    World::Current().System<CurrentStore>().store = std::move(store);
}

PrefStore::PrefStore(sqlite3* db) : db_(db) {}

PrefStore::~PrefStore() {
    // A group still open is committed, not lost. Setting the depth to 1 lets a single Commit end
    // it however deeply it was nested.
    if (depth_ > 0) {
        depth_ = 1;
        Commit();
    }
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    // Null statements and a null handle are ignored.
    for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool PrefStore::Prepare() {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr) !=
            SQLITE_OK) {
            // Every entry goes back to null, so the destructor does not finalize a statement
            // twice.
            for (sqlite3_stmt*& s : stmts_) {
                sqlite3_finalize(s);
                s = nullptr;
            }
            return false;
        }
    }
    return true;
}

// SQLite's message describes the latest call on the connection, so this must run straight after
// the failure and before the statement is reset.
void PrefStore::LogFailure(const char* action, std::string_view key) const {
    Log::ErrorFormat("Preferences: could not {0} \"{1}\": {2}", action, key,
                     db_ ? sqlite3_errmsg(db_) : "no database");
}

// On true the kGet statement is left standing on the row for the caller to read its columns. The
// caller must therefore hold a ResetOnExit already. A missing key gives false without a log entry.
bool PrefStore::FindRow(std::string_view key, const char* action) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return false;
    if (!BindText(s, 1, key)) {
        LogFailure(action, key);
        return false;
    }
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure(action, key);
    return false;
}

bool PrefStore::HasKey(std::string_view key) const {
    sqlite3_stmt* s = stmts_[kHas];
    if (!s) return false;
    ResetOnExit reset{s};
    if (!BindText(s, 1, key)) {
        LogFailure("look up", key);
        return false;
    }
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("look up", key);
    return rc == SQLITE_ROW;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    // Read at full width first, so that a stored 3000000000 is noticed and answered with def
    // instead of wrapping round.
    const std::int64_t v = GetInt64(key, def);
    if (v < INT_MIN || v > INT_MAX) {
        Log::WarningFormat("Preferences: \"{0}\" holds {1}, which is no int; using {2}", key, v, def);
        return def;
    }
    return int(v);
}

std::int64_t PrefStore::GetInt64(std::string_view key, std::int64_t def) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kInt) return def;
    // The kind column only says what the value should be; a row holding another type gives def
    // without SQLite converting it.
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return def;
    return sqlite3_column_int64(s, 1);
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kFloat) return def;
    // SQLite keeps a NaN as NULL.
    const int type = sqlite3_column_type(s, 1);
    if (type == SQLITE_NULL) return std::nanf("");
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return def;
    const double v = sqlite3_column_double(s, 1);
    // Infinities pass and stay infinite. A finite 1e300 is turned down, because converting it to
    // float would be undefined.
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) {
        Log::WarningFormat("Preferences: \"{0}\" holds {1}, beyond a float; using {2}", key, v, def);
        return def;
    }
    return float(v);
}

std::string PrefStore::GetString(std::string_view key, const std::string& def) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kString) return def;
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return def;
    const unsigned char* text = sqlite3_column_text(s, 1);
    if (!text) return std::string();
    // The byte count is asked for after the text, so it matches the form returned, and it keeps
    // embedded zeros. The copy is made before the reset, which ends the life of text.
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(s, 1)));
}

void PrefStore::SetInt(std::string_view key, int value) {
    sqlite3_stmt* s = stmts_[kPut];
    if (!s) return;
    ResetOnExit reset{s};
    // The chain stops at the first bind that fails, and the statement is then not run with a
    // leftover value from an earlier call.
    bool bound = BindText(s, 1, key) && sqlite3_bind_int(s, 2, kInt) == SQLITE_OK &&
                 sqlite3_bind_int64(s, 3, value) == SQLITE_OK;
    if (!bound || sqlite3_step(s) != SQLITE_DONE) LogFailure("write", key);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    sqlite3_stmt* s = stmts_[kPut];
    if (!s) return;
    ResetOnExit reset{s};
    bool bound = BindText(s, 1, key) && sqlite3_bind_int(s, 2, kFloat) == SQLITE_OK &&
                 sqlite3_bind_double(s, 3, double(value)) == SQLITE_OK;
    if (!bound || sqlite3_step(s) != SQLITE_DONE) LogFailure("write", key);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = stmts_[kPut];
    if (!s) return;
    ResetOnExit reset{s};
    bool bound = BindText(s, 1, key) && sqlite3_bind_int(s, 2, kString) == SQLITE_OK && BindText(s, 3, value);
    if (!bound || sqlite3_step(s) != SQLITE_DONE) LogFailure("write", key);
}

void PrefStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = stmts_[kDelete];
    if (!s) return;
    ResetOnExit reset{s};
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it is not reported.
    if (!BindText(s, 1, key) || sqlite3_step(s) != SQLITE_DONE) LogFailure("delete", key);
}

void PrefStore::DeleteAll() {
    sqlite3_stmt* s = stmts_[kDeleteAll];
    if (!s) return;
    ResetOnExit reset{s};
    if (sqlite3_step(s) != SQLITE_DONE) LogFailure("delete", "every key");
}

void PrefStore::Begin() {
    // The depth is counted even without a database or when BEGIN fails, so each Begin still pairs
    // with one Commit. Begin, Begin, Commit, Commit takes it through 1, 2, 1, 0, and only the last
    // Commit writes.
    if (depth_++ > 0 || !db_) return;
    // IMMEDIATE: the write lock is taken now, so a busy store fails here and not halfway.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        LogFailure("begin a transaction for", "a group of writes");
}

void PrefStore::Commit() {
    // A Commit without a matching Begin is ignored, which keeps the depth from going below zero.
    if (depth_ == 0 || --depth_ > 0 || !db_) return;
    if (sqlite3_get_autocommit(db_)) return;  // Begin failed: each write went on its own
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("commit", "a group of writes");
        // Drops the whole group and ends the transaction; left open, it would make the next BEGIN
        // fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace plat
