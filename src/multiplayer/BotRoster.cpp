#include "multiplayer/BotRoster.h"

#include <algorithm>

#include "flight/Bot.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MultiplayerScoring.h"
#include "platform/engine/Random.h"

std::string BotRoster::NextName(const std::vector<Bot*>& flying) {
    if (const MultiplayerScoring* scoring = MultiplayerScoring::instance) {
        for (const std::string& known : scoring->botNames) {
            if (std::none_of(flying.begin(), flying.end(), [&](const Bot* b) { return b->botName == known; }))
                return known;
        }
    }
    return RandomName();
}

std::string BotRoster::RandomName() {
    const auto& names = MapInfo::Get().Names();
    return names.empty() ? std::string() : names[size_t(plat::Random::Range(0, int(names.size())))];
}
