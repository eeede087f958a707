/*
 * Gives each bot name a random negative id and records the pair in both directions as room
 * properties.
 */
#include "multiplayer/BotIds.h"

#include "multiplayer/NetProtocol.h"

int BotIds::Draw(plat::Rng& rng) {
    constexpr uint64_t span = uint64_t(int64_t(kMax) - int64_t(kMin) + 1);
    // Draws above the last whole multiple of the span are redrawn, so every id is as likely.
    constexpr uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = rng.NextU64();
    } while (r >= limit);
    // Remainder 0 gives kMin, and the largest, 268435453, gives kMax.
    return int(int64_t(kMin) + int64_t(r % span));
}

int BotIds::IdFor(const plat::PropertyTable& room, std::string_view name, plat::Rng& rng,
                  plat::PropertyTable& writes) {
    auto it = room.find(NetProtocol::BotIdKey(name));
    if (it != room.end()) {
        if (const int* id = std::get_if<int>(&it->second); id && IsBotId(*id)) return *id;
    }
    int id;
    do {
        // Ids waiting in writes count as taken too, so bots named in one batch cannot share one.
        id = Draw(rng);
    } while (room.count(NetProtocol::BotNameKey(id)) || writes.count(NetProtocol::BotNameKey(id)));
    writes[NetProtocol::BotNameKey(id)] = std::string(name);
    writes[NetProtocol::BotIdKey(name)] = id;
    return id;
}
