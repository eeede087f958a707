#pragma once
// One SQLite file serving as a store (the preferences, the leaderboards): opened for writing in
// WAL mode and checked (quick_check, no views or triggers, its table's shape); a file this process
// may only read is copied into memory so the run can still use it; a damaged one is moved aside
// for a fresh one. sqlite3 is only declared here.
#include <string>

struct sqlite3;

namespace plat {

// What a store's file must hold.
struct SqliteLayout {
    const char* createSql;  // CREATE ... IF NOT EXISTS statements
    const char* table;      // the table whose columns are checked
    const char* shape;      // its columns, "name:pk" in order ("key:1,kind:0,value:0")
    int busyMs;             // how long a file another program holds locked is waited for
};

enum class SqliteOpened { Ok, ReadOnly, Corrupt, Failed };

class SqliteFile {
public:
    // Ok or ReadOnly (a copy in memory; `failure` says why the file may not be written) with
    // `out` set; Corrupt (move it aside and try again) or Failed with `failure` set.
    static SqliteOpened Open(const std::string& path, const SqliteLayout& layout, sqlite3*& out,
                             std::string& failure);
    // Renames the file (and its journal) out of the way; the new name, or "" with `failure`.
    static std::string MoveAside(const std::string& path, std::string& failure);
    // A result code that says the file is not a sound database.
    static bool IsDamage(int rc);
};

}  // namespace plat
