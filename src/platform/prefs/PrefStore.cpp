#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

const char* const kSql[] = {
    "SELECT 1 FROM prefs WHERE key = ?1",
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

std::unique_ptr<PrefStore>& CurrentSlot() {
    static std::unique_ptr<PrefStore> current;
    return current;
}

// Leaves a cached statement ready for its next use, however the call ends.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() { sqlite3_reset(stmt); }
};

bool BindText(sqlite3_stmt* s, int index, std::string_view text) {
    if (text.size() > size_t(INT_MAX)) return false;
    // The text outlives the statement's use of it: it is reset before the call returns.
    return sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

// Damaged content, or a file this process may not read or write: either way a new file serves
// better than none. A busy or locked file belongs to someone else and is left alone.
bool IsUnusable(int rc, const std::string& path) {
    int primary = rc & 0xff;
    std::error_code ec;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && fs::is_regular_file(path, ec));
}

enum class OpenResult { Ok, Corrupt, Failed };

// Opens the file and checks it can serve as a store.
OpenResult TryOpen(const std::string& path, sqlite3*& out, std::string& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        failure = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        return IsUnusable(code, path) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite falls back to reading a file it may not write.
        sqlite3_close(db);
        failure = "the file is read-only";
        return OpenResult::Corrupt;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL: a commit is in the log file once the call returns, so it outlives a crashed process,
    // without a disk sync per write (a power cut may lose the last writes, never the file).
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
        " WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // A damaged page past the header only shows when it is read.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        failure = verdict;
        sqlite3_close(db);
        return OpenResult::Corrupt;
    }
    out = db;
    return OpenResult::Ok;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Renames the file (and its journal) out of the way; returns the new name, or "" on failure.
std::string MoveAside(const std::string& path, std::string& failure) {
    std::string aside = path + ".corrupt-" + TimeStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        failure = ec.message();
        return "";
    }
    // An old journal must not be replayed into the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
    const bool inMemory = path == ":memory:";
    if (!inMemory) {
        fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            Log::ErrorFormat("Could not create the preferences folder {0}: {1}", folder.string(),
                             ec.message());
            return nullptr;
        }
    }
    std::string failure;
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = nullptr;
        OpenResult result = TryOpen(path, db, failure);
        if (result == OpenResult::Ok) {
            std::unique_ptr<PrefStore> store(new PrefStore(db));
            if (store->Prepare()) return store;
            // A database, but not laid out as a store.
            failure = sqlite3_errmsg(db);
            result = OpenResult::Corrupt;
        }
        if (result != OpenResult::Corrupt || inMemory || attempt > 0) break;
        std::string reason = failure;
        std::string aside = MoveAside(path, failure);
        if (aside.empty()) {
            Log::ErrorFormat("Could not move the unreadable preference store {0} aside: {1}", path, failure);
            return nullptr;
        }
        Log::WarningFormat(
            "The preference store {0} was unreadable ({1}); moved it to {2} and started a new one", path,
            reason, aside);
    }
    Log::ErrorFormat("Could not open the preference store {0}: {1}", path, failure);
    return nullptr;
}

PrefStore& PrefStore::Current() {
    auto& current = CurrentSlot();
    if (!current) current = Open(":memory:");
    // Without even an in-memory database, a store that keeps nothing still answers with defaults.
    if (!current) current.reset(new PrefStore(nullptr));
    return *current;
}

void PrefStore::SetCurrent(std::unique_ptr<PrefStore> store) {
    CurrentSlot() = std::move(store);
}

PrefStore::PrefStore(sqlite3* db) : db_(db) {}

PrefStore::~PrefStore() {
    for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool PrefStore::Prepare() {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr) !=
            SQLITE_OK) {
            for (sqlite3_stmt*& s : stmts_) {
                sqlite3_finalize(s);
                s = nullptr;
            }
            return false;
        }
    }
    return true;
}

void PrefStore::LogFailure(const char* action, std::string_view key) const {
    Log::ErrorFormat("Preferences: could not {0} \"{1}\": {2}", action, key,
                     db_ ? sqlite3_errmsg(db_) : "no database");
}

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
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kInt) return def;
    return int(sqlite3_column_int64(s, 1));
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kFloat) return def;
    // SQLite keeps a NaN as NULL.
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::nanf("");
    return float(sqlite3_column_double(s, 1));
}

std::string PrefStore::GetString(std::string_view key, const std::string& def) const {
    sqlite3_stmt* s = stmts_[kGet];
    if (!s) return def;
    ResetOnExit reset{s};
    if (!FindRow(key, "read") || sqlite3_column_int(s, 0) != kString) return def;
    const unsigned char* text = sqlite3_column_text(s, 1);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(s, 1)));
}

void PrefStore::SetInt(std::string_view key, int value) {
    sqlite3_stmt* s = stmts_[kPut];
    if (!s) return;
    ResetOnExit reset{s};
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
    if (!BindText(s, 1, key) || sqlite3_step(s) != SQLITE_DONE) LogFailure("delete", key);
}

void PrefStore::DeleteAll() {
    sqlite3_stmt* s = stmts_[kDeleteAll];
    if (!s) return;
    ResetOnExit reset{s};
    if (sqlite3_step(s) != SQLITE_DONE) LogFailure("delete", "every key");
}

}  // namespace plat
