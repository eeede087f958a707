#include "core/MultiplayerUtils.h"

#include "platform/engine/Log.h"

void MultiplayerUtils::ReturnToMenu() {
    plat::Log::Error("MultiplayerUtils.ReturnToMenu: leaving a match is not built yet");
}

std::string MultiplayerUtils::GetPlayerName(int playerID) {
    return "Pilot " + std::to_string(playerID);
}
