#pragma once
// Leaderboard reads: which entries, from where, and what comes back.
#include <string>
#include <vector>

#include "platform/services/PlatformUser.h"

namespace plat {

enum class LeaderboardFilter { None, Friends };
enum class LeaderboardStart { Top, CenteredOnViewer };

struct LeaderboardEntry {
    int rank = 0;  // 1 is the best, within the entries the filter admits
    PlatformUser user;
    long long score = 0;
    std::string extraData;
    long long timestamp = 0;  // seconds since 1970 of the score's last change
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> entries;
    int totalCount = 0;  // entries the filter admits, on every page
};

}  // namespace plat
