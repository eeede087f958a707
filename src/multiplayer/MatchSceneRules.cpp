/*
 * Static helpers for clearing ships out of a match and for the room properties that start the next
 * one. They hold no state of their own; callers pass in the ships, the times and the room.
 */
#include "multiplayer/MatchSceneRules.h"

#include "multiplayer/NetProtocol.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

void MatchSceneRules::DestroyOwnShips(const std::vector<plat::GameObject*>& ships) {
    for (plat::GameObject* ship : ships) {
        if (!ship) continue;
        plat::NetView* view = ship->GetComponent<plat::NetView>();
        // Without a networked view the room doesn't know the ship, so it is destroyed locally.
        if (!view || !view->networked_) {
            plat::Destroy(ship);
        } else if (view->isMine()) {
            plat::NetClient::Destroy(view);
        }
    }
}

bool MatchSceneRules::ClearRoomForMapChange(const std::vector<plat::GameObject*>& bots) {
    if (!plat::NetClient::isMasterClient()) return false;
    // The given bots go one by one before DestroyAll empties the room; an empty list leaves
    // everything to DestroyAll.
    DestroyOwnShips(bots);
    return plat::NetClient::DestroyAll();
}

plat::PropertyTable MatchSceneRules::MapChangeProperties(int64_t nowUnixSeconds, const std::string& winnerMap,
                                                    bool botRoom, int64_t serverNowMs) {
    plat::PropertyTable p{{NetProtocol::kStartTime, nowUnixSeconds}, {NetProtocol::kMap, winnerMap}};
    if (serverNowMs > 0) p[NetProtocol::kServerStart] = serverNowMs;
    if (botRoom) p[NetProtocol::kTime] = NetProtocol::kBotRoomMatchMinutes;
    return p;
}

bool MatchSceneRules::IsBotRoom(const plat::PropertyTable& room) {
    // The presence of the key decides, whatever its value.
    return room.count(NetProtocol::kBotName) > 0;
}
