/*
 * Keeps ranked scores in SQLite through four statements prepared once and reused for the life of
 * the store. Open settles which database is used, setting an unreadable file aside and starting
 * again, and returns a store only after all statements compile. Write then inserts or improves one
 * row, while Read counts the admitted entries, works out the first rank to show and fetches one
 * page. Text and blobs are bound without copying, so every use of a statement ends by resetting it
 * and clearing its bindings.
 */
#include "platform/services/LeaderboardStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/SqliteFile.h"
#include "platform/engine/data/Json.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// The entries a read considers: one board, and with the friends filter only the viewer and
// the users in the JSON array ?4.
#define KORVANE_ADMITTED \
    "SELECT user, score, extra, updated, seq FROM entries WHERE board = ?1" \
    " AND (?2 = 0 OR user = ?3 OR user IN (SELECT value FROM json_each(?4)))"
// Every row gets its own rank, even on equal scores: two users on 500 points become 1 and 2, the
// lower seq first. Ranks are numbered after the filter, so a friends page starts at 1 too.
#define KORVANE_RANKED \
    "WITH ranked AS (SELECT user, score, extra, updated, ROW_NUMBER() OVER (ORDER BY score DESC, seq ASC) AS rank" \
    " FROM (" KORVANE_ADMITTED ")) "

// Indexed by LeaderboardStore::Statement, so the order here must match that enum. The three
// reading statements share ?1 to ?4 for the filter, which lets Read bind them with one helper; ?5
// and ?6 mean different things in the write and the page statement.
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

// Resetting ends the statement's run, so it holds no lock between calls and can be bound again.
// Clearing drops the pointers to the caller's memory, which may be gone after the call.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy: the text must stay alive and
// unchanged until the statement has been stepped and reset. The length goes in as an int, hence
// the size limit.
bool BindText(sqlite3_stmt* s, int i, std::string_view text) {
    if (text.size() > size_t(INT_MAX)) return false;
    return sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool BindBlob(sqlite3_stmt* s, int i, std::string_view bytes) {
    if (bytes.size() > size_t(INT_MAX)) return false;
    // A zero-length blob still binds as a blob, never as NULL.
    return sqlite3_bind_blob(s, i, bytes.empty() ? "" : bytes.data(), int(bytes.size()), SQLITE_STATIC) == SQLITE_OK;
}

// The bytes are copied out because SQLite's pointer is good only until the next step or reset. The
// length is asked for after the pointer, so that it describes the value in the form just fetched.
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

// The primary key gives each user one row per board, which is also the conflict target of the
// write statement. The index follows the ranking order of score descending, then seq.
const char* const kSetup =
    "CREATE TABLE IF NOT EXISTS entries(board TEXT NOT NULL, user TEXT NOT NULL, score INTEGER NOT NULL,"
    " extra BLOB NOT NULL, updated INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(board, user))"
    " WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS entries_by_rank ON entries(board, score DESC, seq);";

// The column list repeats the columns of kSetup in the same order, with 1 and 2 on the two primary
// key columns; change both together.
const SqliteLayout kLayout{kSetup, "entries", "board:1,user:2,score:0,extra:0,updated:0,seq:0", kBusyMs};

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
    // Runs at most twice: only a corrupt file on the first attempt leads to a second, after it has
    // been moved aside. An in-memory database has no file to move, so it gets a single try.
    for (int attempt = 0;; ++attempt) {
        sqlite3* db = nullptr;
        SqliteOpened result = SqliteFile::Open(path, kLayout, db, failure);
        if (result == SqliteOpened::Ok || result == SqliteOpened::ReadOnly) {
            // The store takes over the connection before Prepare runs, so a failed Prepare closes
            // it through the destructor.
            std::unique_ptr<LeaderboardStore> store(new LeaderboardStore(db));
            if (store->Prepare(failure)) {
                // Here `failure` still holds what the open reported, since a successful Prepare
                // leaves it alone. It is used as the reason before being cleared for the caller.
                if (result == SqliteOpened::ReadOnly) {
                    store->notSaved_ = "the leaderboards " + path + " can only be read (" + failure + ")";
                    Log::WarningFormat("{0}; they are shown, new results last only for this run", store->notSaved_);
                }
                failure.clear();
                return store;
            }
            result = SqliteOpened::Corrupt;  // a database, but not laid out as the boards
        }
        if (result != SqliteOpened::Corrupt || inMemory || attempt > 0) return nullptr;
        // Saved because the move is given the same string for its own error. Any store that failed
        // to prepare has been destroyed by now, so its connection is closed before the file is
        // moved.
        const std::string reason = failure;
        const std::string aside = SqliteFile::MoveAside(path, failure);
        if (aside.empty()) {
            failure = "it is unreadable (" + reason + ") and could not be moved aside: " + failure;
            return nullptr;
        }
        Log::WarningFormat("The leaderboards {0} were unreadable ({1}); moved them to {2} and started new ones", path,
                           reason, aside);
    }
}

// Statements go first, as sqlite3_close refuses a connection that still has some. After a partly
// failed Prepare the remaining slots are null, which sqlite3_finalize ignores.
LeaderboardStore::~LeaderboardStore() {
    for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

// Compiling also checks the tables: a missing column makes a statement fail here, and Open then
// treats the file as corrupt.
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
    // No row changes when the stored score is at least as good and the write is not forced.
    // Writing 400 or 500 over a stored 500 therefore succeeds with `updated` false and keeps the
    // earlier seq, so the user's place in a tie is not lost.
    updated = sqlite3_changes(db_) > 0;
    return true;
}

bool LeaderboardStore::Read(std::string_view board, int limit, LeaderboardFilter filter, LeaderboardStart start,
                            std::string_view viewer, const std::vector<std::string>& friends, LeaderboardPage& out,
                            std::string& failure) {
    out = LeaderboardPage{};
    limit = std::clamp(limit, 0, kMaxLimit);
    // A JSON array lets one placeholder carry any number of friends. Invalid UTF-8 is replaced
    // instead of throwing, and the string is a local of the whole function because all three
    // statements point into it.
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

    // Stays 1 for a page from the top, and for a viewer without an entry, whose rank query
    // finishes without a row.
    long long first = 1;
    if (start == LeaderboardStart::CenteredOnViewer) {
        sqlite3_stmt* rankOf = stmts_[kRankOf];
        ResetOnExit reset{rankOf};
        if (!bindFilter(rankOf)) return Fail(failure);
        int rc = sqlite3_step(rankOf);
        if (rc == SQLITE_ROW) {
            // With limit 10 and 50 entries, rank 20 gives min(16, 41), so the page shows 16 to 25;
            // rank 49 gives min(45, 41), so it shows 41 to 50. With fewer entries than the limit
            // the second term falls below 1, and max brings it back to 1.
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
    // An error midway discards the rows already read, so a failed call never leaves a partial page
    // in `entries`.
    if (rc != SQLITE_DONE) {
        out.entries.clear();
        return Fail(failure);
    }
    return true;
}

}  // namespace plat
