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
    // Opens or creates the boards at `path` (":memory:" for ones that live with the process) and
    // creates its folder. As the preference store: a damaged file, or one laid out as something
    // else, is moved aside to "<path>.corrupt-<time>" with a warning and fresh boards take its
    // place; a sound file this process may only read is copied into memory, so the boards show
    // and this run's results last for the run (see notSavedReason). A file another program keeps
    // locked fails each call after a few milliseconds. Null, with `failure` set, only when no
    // boards can be opened there.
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
    // Empty when writes reach the file; else why they last only for this run.
    const std::string& notSavedReason() const { return notSaved_; }

private:
    enum Statement { kWrite, kCount, kRankOf, kPage, kStatementCount };
    explicit LeaderboardStore(sqlite3* db) : db_(db) {}
    bool Prepare(std::string& failure);
    bool Fail(std::string& failure) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStatementCount] = {};
    std::string notSaved_;
};

}  // namespace plat
