/*
 * Moves the settings and save state out of the mission, then requests the Intro scene and
 * announces the return.
 */
#include "core/GameFlow.h"

#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/IsSceneLoading.h"
#include "core/PlayerSaveState.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/SceneManager.h"

void GameFlow::ReturnToMenu() {
    Config::isInMenu = true;
    PlayerSaveState::persist = false;
    IsSceneLoading::OnLoading();
    plat::Log::Info("GameFlow.ReturnToMenu: back to the menu through Intro");
    plat::SceneManager::LoadSceneAsync("Intro");
    // Raised last, so listeners already find the menu flag set and the load requested.
    GameEvents::Get().returningToMenu.Raise();
}
