/*
 * Builds the practice mission: a warp stage, then an endless drone hunt. CreateMission only hooks
 * BuildStages to the mission's reset event, and the stages come into being when that is raised.
 * The hunt's start handler spawns the first wave and turns the warp drive off; its kill handler
 * counts deaths in the mission's int_values and calls in later waves.
 */
#include "missions/Practice.h"

#include "ai/EnemySpawner.h"
#include "core/Analytics.h"
#include "flight/drives/WarpDrive.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using SP = EnemySpawner::SpawnPosition;
using SR = EnemySpawner::SpawnRotation;

const char* const kBrief =
    "I've been sent to a nearby asteroid field to clear out several unarmed recon drones which have been "
    "spotted there.\n\nHardly the most glorious mission, but it will let me practice my piloting and shooting "
    "skills.";

void BuildStages(Mission* m) {
    // A reset can come more than once; without this, each one would append another warp and hunt
    // stage.
    m->stages.clear();
    m->int_values[Practice::kKills] = 0;

    MissionUtils::AddWarpStage(m);
    MissionStage* hunt = MissionScript::AddStage(m, PSL::Warp, PSL::Space, Practice::kScene);
    hunt->needs.SpawnerWith(Practice::kSpawner, {EnemyType::Drone});
    // Never completed: the hunt goes on until the player leaves.
    MissionScript::AddObjective(hunt, "Destroy all drones", true, O::InProgress);
    hunt->onStart.AddPermanent([m](MissionStage* s) {
        // Cleared at each start of the stage too, so that the first extra wave again takes a full
        // five kills.
        m->int_values[Practice::kKills] = 0;
        if (EnemySpawner* spawner = Practice::GetEnemySpawner(*s)) Practice::SpawnDrones(*spawner);
        Practice::DisableWarpDrive();
    });
    // Every death here counts: the stage holds only drones.
    hunt->onEnemyKilled.AddPermanent([m, hunt](Enemy*, Team) {
        // The count goes up before the test: kills 1 to 4 leave a remainder and return, while the
        // fifth gives 5 % 5 = 0 and brings five drones, as does the tenth.
        if (++m->int_values[Practice::kKills] % Practice::kWave != 0) return;
        if (EnemySpawner* spawner = Practice::GetEnemySpawner(*hunt))
            spawner->Spawn(EnemyType::Drone, SP::inSphere, Practice::kWaveSpread, SR::random, Practice::kWave, 0,
                           false);
    });
}

}  // namespace

std::unique_ptr<Mission> Practice::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

EnemySpawner* Practice::GetEnemySpawner(const MissionStage& stage) {
    return MissionScript::Spawner(stage, kSpawner);
}

void Practice::SpawnDrones(EnemySpawner& spawner) {
    spawner.Spawn(EnemyType::Drone, SP::inSphere, kFirstSpread, SR::random, kFirstWave, 0, false);
}

void Practice::DisableWarpDrive() {
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    if (!ship) {
        Analytics::Report("NoPlayerInPractice");
        return;
    }
    auto* drive = ship->GetComponentInChildren<WarpDrive>(true);
    if (!drive) {
        Analytics::Report("NoWarpDriveInPractice");
        return;
    }
    drive->state = EngineState::Offline;
}
