#include "missions/Missions.h"

#include <memory>

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "missions/Mission.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerWorld.h"

namespace {
// The registry lives as long as its world, across every scene.
const plat::PerWorld<std::unique_ptr<Missions>> registry;
}  // namespace

void Missions::Init() {
    if (instance) return;
    Config::Init();
    registry.get() = std::make_unique<Missions>();
    instance = registry.get().get();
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

void Missions::OnPlayerKilled() {
    plat::Log::Error("Missions.OnPlayerKilled: the mission flow is not built yet");
}

void Missions::OnFriendDamaged(Enemy*) {}
void Missions::OnEnemyKilled(Enemy*, Team) {}
void Missions::OnOutOfAmmo(Weapon*) {}
