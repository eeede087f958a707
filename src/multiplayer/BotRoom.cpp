/*
 * Fills in the random parts of a bot room; mode and friendly fire keep their defaults.
 */
#include "multiplayer/BotRoom.h"

#include "multiplayer/MapInfo.h"
#include "platform/engine/Random.h"

BotRoom BotRoom::MakeRandom() {
    const MapInfo& info = MapInfo::Get();
    BotRoom r;
    // Range excludes its upper end, so the size is a fitting limit.
    r.name = info.Names()[size_t(plat::Random::Range(0, int(info.Names().size())))];
    r.map = info.MapNames()[size_t(plat::Random::Range(0, int(info.MapNames().size())))].first;
    r.botCount = plat::Random::Range(4, 6);
    r.maxPlayers = plat::Random::Range(10, 12);
    return r;
}
