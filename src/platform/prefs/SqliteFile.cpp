#include "platform/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

bool SqliteFile::IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file is there but this process may not write it (mode, owner, read-only mount).
namespace {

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

// Damage past the header only shows when a page is read; a table of another shape (a key missing:
// writes never read back), a view or a trigger would turn the store's plain writes into something
// else. Any of them: the file is not this store.
SqliteOpened Verify(sqlite3* db, const SqliteLayout& layout, std::string& failure) {
    int rc = SQLITE_OK;
    std::string verdict = FirstText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_ROW) {
        failure = ErrorOf(db, rc);
        return SqliteFile::IsDamage(rc) ? SqliteOpened::Corrupt : SqliteOpened::Failed;
    }
    if (verdict != "ok") {
        failure = verdict;
        return SqliteOpened::Corrupt;
    }
    std::string other =
        FirstText(db, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('view', 'trigger')", rc);
    if (rc == SQLITE_ROW) {
        failure = "it holds a " + other;
        return SqliteOpened::Corrupt;
    }
    if (rc != SQLITE_DONE) {
        failure = ErrorOf(db, rc);
        return SqliteFile::IsDamage(rc) ? SqliteOpened::Corrupt : SqliteOpened::Failed;
    }
    const std::string query = std::string("SELECT group_concat(name || ':' || pk, ',') FROM "
                                          "(SELECT name, pk FROM pragma_table_info('") +
                              layout.table + "') ORDER BY cid)";
    std::string shape = FirstText(db, query.c_str(), rc);
    if (rc != SQLITE_ROW || shape != layout.shape) {
        failure = std::string("its ") + layout.table + " table has another layout (" + shape + ")";
        return SqliteOpened::Corrupt;
    }
    return SqliteOpened::Ok;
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

// Copies a store this process may only read into memory, so the run can use and change its
// values without touching the file.
SqliteOpened OpenReadOnly(const std::string& path, const SqliteLayout& layout, sqlite3*& out,
                          std::string& failure) {
    const std::string reason = failure;  // why the file may not be written
    // Without write access there may be no way to make the WAL index; an immutable open reads
    // the main file alone.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* file = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(file, layout.busyMs);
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
            if (SqliteFile::IsDamage(rc)) return SqliteOpened::Corrupt;
            continue;
        }
        sqlite3_close(file);
        rc = sqlite3_exec(mem, layout.createSql, nullptr, nullptr, nullptr);
        SqliteOpened verdict = rc == SQLITE_OK ? Verify(mem, layout, failure) : SqliteOpened::Corrupt;
        if (rc != SQLITE_OK) failure = sqlite3_errmsg(mem);
        if (verdict != SqliteOpened::Ok) {
            sqlite3_close(mem);
            return verdict;
        }
        failure = reason;
        out = mem;
        return SqliteOpened::ReadOnly;
    }
    // Not even readable: no use to anyone, so a fresh file serves better.
    return SqliteOpened::Corrupt;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

}  // namespace

// Opens the file and checks it can serve as a store.
SqliteOpened SqliteFile::Open(const std::string& path, const SqliteLayout& layout, sqlite3*& out,
                              std::string& failure) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::error_code ec;
    const bool isFile = path != ":memory:" && fs::is_regular_file(path, ec);
    auto fail = [&](int code) {
        failure = ErrorOf(db, code);
        sqlite3_close(db);
        if (isFile && IsWriteRefused(code)) return OpenReadOnly(path, layout, out, failure);
        return IsDamage(code) ? SqliteOpened::Corrupt : SqliteOpened::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY);
    sqlite3_busy_timeout(db, layout.busyMs);
    // WAL: a commit is in the log file once the call returns, so it outlives a crashed process,
    // without a disk sync per write (a power cut may lose the last writes, never the file).
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") + layout.createSql;
    rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    SqliteOpened verdict = Verify(db, layout, failure);
    if (verdict != SqliteOpened::Ok) {
        sqlite3_close(db);
        return verdict;
    }
    out = db;
    return SqliteOpened::Ok;
}

// Renames the file (and its journal) out of the way; returns the new name, or "" on failure.
std::string SqliteFile::MoveAside(const std::string& path, std::string& failure) {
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
}  // namespace plat
