#include "platform/services/LeaderboardStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/data/Json.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// The entries a read considers: one board, and with the friends filter only the viewer and
// the users in the JSON array ?4.
#define KORVANE_ADMITTED \
    "SELECT user, score, extra, updated, seq FROM entries WHERE board = ?1" \
    " AND (?2 = 0 OR user = ?3 OR user IN (SELECT value FROM json_each(?4)))"
#define KORVANE_RANKED \
    "WITH ranked AS (SELECT user, score, extra, updated, ROW_NUMBER() OVER (ORDER BY score DESC, seq ASC) AS rank" \
    " FROM (" KORVANE_ADMITTED ")) "

const char* const kSql[] = {
    // A new user's entry, or a better (or forced) score; `seq` orders ties by arrival.
    "INSERT INTO entries(board, user, score, extra, updated, seq)"
    " VALUES(?1, ?2, ?3, ?4, ?5, (SELECT IFNULL(MAX(seq), 0) + 1 FROM entries))"
    " ON CONFLICT(board, user) DO UPDATE SET score = excluded.score, extra = excluded.extra,"
    " updated = excluded.updated, seq = excluded.seq WHERE excluded.score > entries.score OR ?6",
    "SELECT COUNT(*) FROM (" KORVANE_ADMITTED ")",
    KORVANE_RANKED "SELECT rank FROM ranked WHERE user = ?3",
    KORVANE_RANKED "SELECT rank, user, score, extra, updated FROM ranked WHERE rank >= ?5 ORDER BY rank LIMIT ?6",
};
#undef KORVANE_RANKED
#undef KORVANE_ADMITTED

struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

bool BindText(sqlite3_stmt* s, int i, std::string_view text) {
    if (text.size() > size_t(INT_MAX)) return false;
    return sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool BindBlob(sqlite3_stmt* s, int i, std::string_view bytes) {
    if (bytes.size() > size_t(INT_MAX)) return false;
    // A zero-length blob still binds as a blob, never as NULL.
    return sqlite3_bind_blob(s, i, bytes.empty() ? "" : bytes.data(), int(bytes.size()), SQLITE_STATIC) == SQLITE_OK;
}

std::string ColumnBytes(sqlite3_stmt* s, int i) {
    const void* p = sqlite3_column_blob(s, i);
    int n = sqlite3_column_bytes(s, i);
    return p && n > 0 ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
}

std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* p = sqlite3_column_text(s, i);
    int n = sqlite3_column_bytes(s, i);
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), size_t(n)) : std::string();
}

namespace fs = std::filesystem;

// Another program holding the file locked fails the call after this long instead of freezing
// the frame; the game's own writes hold it for well under it.
constexpr int kBusyMs = 50;

const char* const kSetup =
    "CREATE TABLE IF NOT EXISTS entries(board TEXT NOT NULL, user TEXT NOT NULL, score INTEGER NOT NULL,"
    " extra BLOB NOT NULL, updated INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(board, user))"
    " WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries(board, score DESC, seq);";

enum class Opened { Ok, ReadOnly, Corrupt, Failed };

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file is there but this process may not write it (mode, owner, read-only folder or mount).
bool IsWriteRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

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

// Damage past the header shows only when a page is read; a view, a trigger or a table of
// another shape would turn plain writes into something else. Any of them: not the boards.
Opened Verify(sqlite3* db, std::string& failure) {
    int rc = SQLITE_OK;
    const std::string verdict = FirstText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_ROW) {
        failure = ErrorOf(db, rc);
        return IsDamage(rc) ? Opened::Corrupt : Opened::Failed;
    }
    if (verdict != "ok") {
        failure = verdict;
        return Opened::Corrupt;
    }
    const std::string other =
        FirstText(db, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('view', 'trigger')", rc);
    if (rc == SQLITE_ROW) {
        failure = "it holds a " + other;
        return Opened::Corrupt;
    }
    if (rc != SQLITE_DONE) {
        failure = ErrorOf(db, rc);
        return IsDamage(rc) ? Opened::Corrupt : Opened::Failed;
    }
    const std::string shape = FirstText(db,
                                        "SELECT group_concat(name || ':' || pk, ',') FROM "
                                        "(SELECT name, pk FROM pragma_table_info('entries') ORDER BY cid)",
                                        rc);
    if (rc != SQLITE_ROW || shape != "board:1,user:2,score:0,extra:0,updated:0,seq:0") {
        failure = "its entries table has another layout (" + shape + ")";
        return Opened::Corrupt;
    }
    return Opened::Ok;
}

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

// Copies boards this process may only read into memory, so they can be shown (and this run's
// results added) without touching the file.
Opened OpenReadOnly(const std::string& path, sqlite3*& out, std::string& failure) {
    // Without write access there may be no way to make the WAL index; an immutable open reads
    // the main file alone.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* file = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(file, kBusyMs);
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
            if (IsDamage(rc)) return Opened::Corrupt;
            continue;
        }
        sqlite3_close(file);
        const std::string reason = failure;
        rc = sqlite3_exec(mem, kSetup, nullptr, nullptr, nullptr);
        Opened verdict = rc == SQLITE_OK ? Verify(mem, failure) : Opened::Corrupt;
        if (rc != SQLITE_OK) failure = sqlite3_errmsg(mem);
        if (verdict != Opened::Ok) {
            sqlite3_close(mem);
            return verdict;
        }
        failure = reason;
        out = mem;
        return Opened::ReadOnly;
    }
    // Not even readable: no use to anyone, so fresh boards serve better.
    return Opened::Corrupt;
}

// Opens the file and checks it can serve as the boards.
Opened TryOpen(const std::string& path, sqlite3*& out, std::string& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::error_code ec;
    const bool isFile = path != ":memory:" && fs::is_regular_file(path, ec);
    auto fail = [&](int code) {
        failure = ErrorOf(db, code);
        sqlite3_close(db);
        if (isFile && IsWriteRefused(code)) return OpenReadOnly(path, out, failure);
        return IsDamage(code) ? Opened::Corrupt : Opened::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
    sqlite3_busy_timeout(db, kBusyMs);
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + kSetup;
    rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    const Opened verdict = Verify(db, failure);
    if (verdict != Opened::Ok) {
        sqlite3_close(db);
        return verdict;
    }
    out = db;
    return Opened::Ok;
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
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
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

std::unique_ptr<LeaderboardStore> LeaderboardStore::Open(const std::string& path, std::string& failure) {
    const bool inMemory = path == ":memory:";
    if (!inMemory) {
        std::error_code ec;
        fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            failure = "cannot create " + folder.string() + ": " + ec.message();
            return nullptr;
        }
    }
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = nullptr;
        Opened result = TryOpen(path, db, failure);
        if (result == Opened::Ok || result == Opened::ReadOnly) {
            std::unique_ptr<LeaderboardStore> store(new LeaderboardStore(db));
            if (store->Prepare(failure)) {
                if (result == Opened::ReadOnly) {
                    store->notSaved_ = "the leaderboards " + path + " can only be read (" + failure + ")";
                    Log::WarningFormat("{0}; they are shown, new results last only for this run", store->notSaved_);
                }
                failure.clear();
                return store;
            }
            result = Opened::Corrupt;  // a database, but not laid out as the boards
        }
        if (result != Opened::Corrupt || inMemory || attempt > 0) return nullptr;
        const std::string reason = failure;
        const std::string aside = MoveAside(path, failure);
        if (aside.empty()) {
            failure = "it is unreadable (" + reason + ") and could not be moved aside: " + failure;
            return nullptr;
        }
        Log::WarningFormat("The leaderboards {0} were unreadable ({1}); moved them to {2} and started new ones", path,
                           reason, aside);
    }
}

LeaderboardStore::~LeaderboardStore() {
    for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool LeaderboardStore::Prepare(std::string& failure) {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr) != SQLITE_OK) {
            failure = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool LeaderboardStore::Fail(std::string& failure) const {
    failure = sqlite3_errmsg(db_);
    return false;
}

bool LeaderboardStore::Write(std::string_view board, std::string_view user, long long score, std::string_view extra,
                             bool forceUpdate, bool& updated, std::string& failure) {
    updated = false;
    sqlite3_stmt* s = stmts_[kWrite];
    ResetOnExit reset{s};
    if (!BindText(s, 1, board) || !BindText(s, 2, user) || sqlite3_bind_int64(s, 3, score) != SQLITE_OK ||
        !BindBlob(s, 4, extra) || sqlite3_bind_int64(s, 5, (long long)std::time(nullptr)) != SQLITE_OK ||
        sqlite3_bind_int(s, 6, forceUpdate ? 1 : 0) != SQLITE_OK)
        return Fail(failure);
    if (sqlite3_step(s) != SQLITE_DONE) return Fail(failure);
    updated = sqlite3_changes(db_) > 0;
    return true;
}

bool LeaderboardStore::Read(std::string_view board, int limit, LeaderboardFilter filter, LeaderboardStart start,
                            std::string_view viewer, const std::vector<std::string>& friends, LeaderboardPage& out,
                            std::string& failure) {
    out = LeaderboardPage{};
    limit = std::clamp(limit, 0, kMaxLimit);
    const std::string friendList = Json(friends).dump(-1, ' ', false, Json::error_handler_t::replace);
    auto bindFilter = [&](sqlite3_stmt* s) {
        return BindText(s, 1, board) && sqlite3_bind_int(s, 2, filter == LeaderboardFilter::Friends) == SQLITE_OK &&
               BindText(s, 3, viewer) && BindText(s, 4, friendList);
    };

    sqlite3_stmt* count = stmts_[kCount];
    {
        ResetOnExit reset{count};
        if (!bindFilter(count) || sqlite3_step(count) != SQLITE_ROW) return Fail(failure);
        out.totalCount = sqlite3_column_int(count, 0);
    }

    long long first = 1;
    if (start == LeaderboardStart::CenteredOnViewer) {
        sqlite3_stmt* rankOf = stmts_[kRankOf];
        ResetOnExit reset{rankOf};
        if (!bindFilter(rankOf)) return Fail(failure);
        int rc = sqlite3_step(rankOf);
        if (rc == SQLITE_ROW) {
            const long long rank = sqlite3_column_int64(rankOf, 0);
            // The viewer in the middle, the page kept full at the bottom of the board.
            first = std::max<long long>(1, std::min<long long>(rank - (limit - 1) / 2, out.totalCount - limit + 1));
        } else if (rc != SQLITE_DONE) {
            return Fail(failure);
        }
    }

    sqlite3_stmt* page = stmts_[kPage];
    ResetOnExit reset{page};
    if (!bindFilter(page) || sqlite3_bind_int64(page, 5, first) != SQLITE_OK ||
        sqlite3_bind_int(page, 6, limit) != SQLITE_OK)
        return Fail(failure);
    int rc;
    while ((rc = sqlite3_step(page)) == SQLITE_ROW) {
        LeaderboardEntry e;
        e.rank = sqlite3_column_int(page, 0);
        e.user.name = ColumnText(page, 1);
        e.score = sqlite3_column_int64(page, 2);
        e.extraData = ColumnBytes(page, 3);
        e.timestamp = sqlite3_column_int64(page, 4);
        out.entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        out.entries.clear();
        return Fail(failure);
    }
    return true;
}

}  // namespace plat
