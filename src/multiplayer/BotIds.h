#pragma once
// Bot identities: negative ids, kept per name for the life of the room so a bot's scores
// continue when its name comes back.
#include <string_view>

#include "platform/math/Rng.h"
#include "platform/net/PropertyTable.h"

class BotIds {
public:
    static constexpr int kMin = -268435455;
    static constexpr int kMax = -2;
    static bool IsBotId(int id) { return id >= kMin && id <= kMax; }
    // Uniform over kMin..kMax, both included.
    static int Draw(plat::Rng& rng);
    // The id of this name in the room: the registered one, else a new one not in use, with the
    // two properties that register it added to `writes` for the master to set.
    static int IdFor(const plat::PropertyTable& room, std::string_view name, plat::Rng& rng,
                     plat::PropertyTable& writes);
};
