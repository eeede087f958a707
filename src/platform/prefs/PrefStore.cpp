#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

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

// The store each world reads and writes; made in memory on first use.
struct CurrentStore final : WorldSystem {
    std::unique_ptr<PrefStore> store;
};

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

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file is there but this process may not write it (mode, owner, read-only mount).
bool IsWriteRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

enum class OpenResult { Ok, ReadOnly, Corrupt, Failed };

std::string ErrorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The first column of the first row, or "" (rc tells whether a row came).
std::string FirstText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return "";
    rc = sqlite3_step(st);
    std::string text;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        text = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return text;
}

// Damage past the header only shows when a page is read; a table of another shape (no key on
// "key": writes never read back), a view or a trigger would turn the store's plain writes into
// something else. Any of them: the file is not a store.
OpenResult Verify(sqlite3* db, std::string& failure) {
    int rc = SQLITE_OK;
    std::string verdict = FirstText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_ROW) {
        failure = ErrorOf(db, rc);
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (verdict != "ok") {
        failure = verdict;
        return OpenResult::Corrupt;
    }
    std::string other =
        FirstText(db, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('view', 'trigger')", rc);
    if (rc == SQLITE_ROW) {
        failure = "it holds a " + other;
        return OpenResult::Corrupt;
    }
    if (rc != SQLITE_DONE) {
        failure = ErrorOf(db, rc);
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    std::string shape = FirstText(db,
                                  "SELECT group_concat(name || ':' || pk, ',') FROM "
                                  "(SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                                  rc);
    if (rc != SQLITE_ROW || shape != "key:1,kind:0,value:0") {
        failure = "its prefs table has another layout (" + shape + ")";
        return OpenResult::Corrupt;
    }
    return OpenResult::Ok;
}

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

// A file: URI for the path, with the characters URIs reserve escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            static const char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(unsigned char)ch >> 4];
            uri += kHex[(unsigned char)ch & 0xf];
        } else {
            uri += ch;
        }
    }
    return uri + "?" + query;
}

// Copies a store this process may only read into memory, so the run can use and change its
// values without touching the file.
OpenResult OpenReadOnly(const std::string& path, sqlite3*& out, std::string& failure) {
    // Without write access there may be no way to make the WAL index; an immutable open reads
    // the main file alone.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* file = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(file, 2000);
        sqlite3* mem = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_open(":memory:", &mem);
        if (rc == SQLITE_OK) {
            sqlite3_backup* copy = sqlite3_backup_init(mem, "main", file, "main");
            if (!copy) {
                rc = sqlite3_errcode(mem);
            } else {
                rc = sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            failure = ErrorOf(file, rc);
            sqlite3_close(mem);
            sqlite3_close(file);
            if (IsDamage(rc)) return OpenResult::Corrupt;
            continue;
        }
        sqlite3_close(file);
        rc = sqlite3_exec(mem, kCreateTable, nullptr, nullptr, nullptr);
        OpenResult verdict = rc == SQLITE_OK ? Verify(mem, failure) : OpenResult::Corrupt;
        if (rc != SQLITE_OK) failure = sqlite3_errmsg(mem);
        if (verdict != OpenResult::Ok) {
            sqlite3_close(mem);
            return verdict;
        }
        out = mem;
        return OpenResult::ReadOnly;
    }
    // Not even readable: no use to anyone, so a fresh file serves better.
    return OpenResult::Corrupt;
}

// Opens the file and checks it can serve as a store.
OpenResult TryOpen(const std::string& path, sqlite3*& out, std::string& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::error_code ec;
    const bool isFile = path != ":memory:" && fs::is_regular_file(path, ec);
    auto fail = [&](int code) {
        failure = ErrorOf(db, code);
        sqlite3_close(db);
        if (isFile && IsWriteRefused(code)) return OpenReadOnly(path, out, failure);
        return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
    sqlite3_busy_timeout(db, 2000);
    // WAL: a commit is in the log file once the call returns, so it outlives a crashed process,
    // without a disk sync per write (a power cut may lose the last writes, never the file).
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + kCreateTable;
    rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    OpenResult verdict = Verify(db, failure);
    if (verdict != OpenResult::Ok) {
        sqlite3_close(db);
        return verdict;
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
        OpenResult result = TryOpen(path, db, failure);
        if (result == OpenResult::Ok || result == OpenResult::ReadOnly) {
            std::unique_ptr<PrefStore> store(new PrefStore(db));
            if (store->Prepare()) {
                if (result == OpenResult::ReadOnly) {
                    store->notSaved_ = "the preference store " + path + " can only be read (" + failure + ")";
                    Log::WarningFormat("{0}; its settings are used, changes will not be saved",
                                       store->notSaved_);
                }
                return store;
            }
            // A database, but not laid out as a store.
            failure = sqlite3_errmsg(db);
            result = OpenResult::Corrupt;
        }
        if (result != OpenResult::Corrupt || inMemory || attempt > 0) break;
        std::string reason = failure;
        std::string aside = MoveAside(path, failure);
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

void PrefStore::SetCurrent(std::unique_ptr<PrefStore> store) {
    World::Current().System<CurrentStore>().store = std::move(store);
}

PrefStore::PrefStore(sqlite3* db) : db_(db) {}

PrefStore::~PrefStore() {
    if (depth_ > 0) {
        depth_ = 1;
        Commit();
    }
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

void PrefStore::Begin() {
    if (depth_++ > 0 || !db_) return;
    // IMMEDIATE: the write lock is taken now, so a busy store fails here and not halfway.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        LogFailure("begin a transaction for", "a group of writes");
}

void PrefStore::Commit() {
    if (depth_ == 0 || --depth_ > 0 || !db_) return;
    if (sqlite3_get_autocommit(db_)) return;  // Begin failed: each write went on its own
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("commit", "a group of writes");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace plat
