#include "core/MultiplayerUtils.h"

#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "platform/engine/Log.h"
#include "platform/net/NetClient.h"

void MultiplayerUtils::ReturnToMenu() {
    plat::Log::Info("MultiplayerUtils.ReturnToMenu");
    GameEvents::Get().leavingMatch.Raise();
    plat::NetClient::LeaveRoom();
    if (plat::NetClient::isConnectedAndReady() && !plat::NetClient::offlineMode()) plat::NetClient::JoinLobby();
    GameFlow::ReturnToMenu();
}

std::string MultiplayerUtils::GetPlayerName(int playerID) {
    return "Pilot " + std::to_string(playerID);
}
