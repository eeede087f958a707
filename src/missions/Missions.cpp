#include "missions/Missions.h"

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "missions/Mission.h"
#include "platform/engine/Log.h"

void Missions::Init() {
    if (instance) return;
    Config::Init();
    instance = new Missions();  // lives for the process, across every scene
    Config::onDifficultyChanged->AddPermanent([] {
        if (instance) instance->ClearCurrentMission();
    });
}

void Missions::EnteredMenu() {
    Config::isInMenu = true;
    PlayerSaveState::persist = false;
}

void Missions::OnLocationTrigger(Enemy* e, LocationTrigger* lt) {
    if (!currentMission) return;
    if (MissionStage* stage = currentMission->currentStage()) stage->onLocationTrigger.Raise(e, lt);
}

void Missions::StartMission(const std::string& title) {
    plat::Log::ErrorFormat("Missions.StartMission(\"{0}\"): the mission flow is not built yet", title);
}

void Missions::ReturnToMenu() {
    plat::Log::Error("Missions.ReturnToMenu: the mission flow is not built yet");
}
