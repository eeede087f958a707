#pragma once
// Scene changes and the destruction of networked ships in matches.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/PropertyTable.h"

namespace plat {
class GameObject;
}

class MatchSceneRules {
public:
    // Each player removes its own ships: networked ones through the room, ships without a
    // network identity (or owned by the scene) locally; other players' ships are left alone.
    // Used when the match scene opens, on spawning again, on spectating, at a map change, on
    // the way back to the menu and when the match scene ends.
    static void DestroyOwnShips(const std::vector<plat::GameObject*>& ships);
    // The master at a map change: its bots go, then everything the room holds and buffered,
    // so nothing of this match replays to members of the next. False when not the master.
    static bool ClearRoomForMapChange(const std::vector<plat::GameObject*>& bots);
    // What the master writes at the end of a match: the new start, the vote winner, and in a
    // bot room a ten-minute match.
    static plat::PropertyTable MapChangeProperties(int64_t nowUnixSeconds, const std::string& winnerMap,
                                                   bool botRoom, int64_t serverNowMs = 0);
    static bool IsBotRoom(const plat::PropertyTable& room);
};
