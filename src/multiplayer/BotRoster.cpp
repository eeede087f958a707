#include "multiplayer/BotRoster.h"

#include <algorithm>

#include "flight/Bot.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MultiplayerScoring.h"
#include "platform/engine/Random.h"

std::string BotRoster::NextName(const std::vector<Bot*>& flying) {
    std::vector<std::string> taken;
    for (const Bot* b : flying) taken.push_back(b->botName);
    if (const MultiplayerScoring* scoring = MultiplayerScoring::instance) {
        for (const std::string& known : scoring->botNames) {
            if (std::find(taken.begin(), taken.end(), known) == taken.end()) return known;
        }
        taken.insert(taken.end(), scoring->botNames.begin(), scoring->botNames.end());
    }
    return RandomName(taken);
}

std::string BotRoster::RandomName(const std::vector<std::string>& taken) {
    const auto& names = MapInfo::Get().Names();
    if (names.empty()) return std::string();
    // A name given out twice would make two pilots one row of the score table and one name in
    // the event lines: the names not yet taken come first, a repeat only when all are.
    std::vector<size_t> free;
    for (size_t i = 0; i < names.size(); ++i)
        if (std::find(taken.begin(), taken.end(), names[i]) == taken.end()) free.push_back(i);
    if (free.empty()) return names[size_t(plat::Random::Range(0, int(names.size())))];
    return names[free[size_t(plat::Random::Range(0, int(free.size())))]];
}
