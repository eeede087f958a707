#pragma once
// Leaderboards in one SQLite file. Each user has one entry per board holding the user's best
// score (higher is better; a forced write replaces it whatever it is). Ties rank by who got
// there first. Every call is synchronous and main-thread only; values are always bound.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LeaderboardEntry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class LeaderboardStore {
public:
    // Null, with `failure` set, when no database can be opened there. Creates its folder.
    static std::unique_ptr<LeaderboardStore> Open(const std::string& path, std::string& failure);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // True when the entry changed. False with `failure` set when the database refused.
    bool Write(std::string_view board, std::string_view user, long long score, std::string_view extra,
               bool forceUpdate, bool& updated, std::string& failure);
    // Up to `limit` entries (0..100) from the top or centred on `viewer` (from the top when the
    // viewer has no entry). With the friends filter, only `viewer` and `friends` take part.
    bool Read(std::string_view board, int limit, LeaderboardFilter filter, LeaderboardStart start,
              std::string_view viewer, const std::vector<std::string>& friends, LeaderboardPage& out,
              std::string& failure);

    static constexpr int kMaxLimit = 100;

private:
    enum Statement { kWrite, kCount, kRankOf, kPage, kStatementCount };
    explicit LeaderboardStore(sqlite3* db) : db_(db) {}
    bool Prepare(std::string& failure);
    bool Fail(std::string& failure) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStatementCount] = {};
};

}  // namespace plat
