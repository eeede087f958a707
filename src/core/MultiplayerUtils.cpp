/*
 * Takes the player out of a match in a fixed order, and turns a pilot's id into a name through
 * successive fallbacks: a non-negative id asks the network's players, a negative one the room's
 * properties.
 */
#include "core/MultiplayerUtils.h"

#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "core/MatchRules.h"
#include "core/MyUtils.h"
#include "platform/engine/Log.h"
#include "platform/net/NetClient.h"

void MultiplayerUtils::ReturnToMenu() {
    plat::Log::Info("MultiplayerUtils.ReturnToMenu");
    // Raised before LeaveRoom, so subscribers run ahead of the request to leave.
    GameEvents::Get().leavingMatch.Raise();
    plat::NetClient::LeaveRoom();
    if (plat::NetClient::isConnectedAndReady() && !plat::NetClient::offlineMode()) plat::NetClient::JoinLobby();
    GameFlow::ReturnToMenu();
}

std::string MultiplayerUtils::GetPlayerName(int playerID) {
    if (playerID >= 0) {
        if (const plat::NetPlayer* p = plat::NetClient::FindPlayer(playerID)) return p->nickName;
    } else {
        std::string name;
        // The minus sign stays in the key: id -2 reads "bot -2". An absent or wrongly typed entry
        // falls through.
        if (MyUtils::TryGetHashtableValue(plat::NetClient::roomProperties(), "bot " + std::to_string(playerID), name))
            return name;
    }
    if (const MatchRules* rules = MatchRules::current) return rules->CachedPilotName(playerID);
    return "Pilot " + std::to_string(playerID);
}
