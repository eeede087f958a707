/*
 * Runs the mining-drone mission: briefing, undocking, warp out, the ice field, warp home and
 * docking, rebuilt by BuildStages when the mission resets. The field has two independent strands
 * over one shared Run. Drone kills lead through EnemyKilled to OpenWarpHome, the way out of the
 * stage, while Patrol waits in a coroutine and then calls SpawnPatrol for a side goal. The field's
 * start handler has to settle the drone count before kills arrive, because EnemyKilled compares
 * against it.
 */
#include "missions/campaign/MiningOperations.h"

#include <algorithm>
#include <vector>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;

const char* const kBrief =
    "A patrol has discovered enemy mining drones in the ice field. The volatile chemicals gathered there "
    "will be used to make ammunition and explosives so we need to put a stop to it.\n\n"
    "The mining drones are easy targets but they're going to have protectors.";
const char* const kDebrief =
    "All the mining drones have been destroyed. The enemy won't be trying that again any time soon.";
const char* const kJuniperMap = "Juniper Map";

// The field stage's objectives and counts; rebuilt with the stages.
struct Run {
    Objective* killDrones = nullptr;
    Objective* warp = nullptr;
    Objective* killFighters = nullptr;
    int drones = MiningOperations::kDrones;  // drones to destroy: those in the scene, at most three
    int dronesKilled = 0;
    int fightersKilled = 0;
};

// The search takes in inactive objects and the filter then drops them, so a drone switched off
// itself, or under a switched-off parent, does not raise the number of kills needed.
int DronesInScene() {
    int n = 0;
    for (Enemy* e : plat::FindObjectsOfType<Enemy>(true))
        if (e->enemyType == EnemyType::MiningDrone && e->gameObject()->activeInHierarchy()) ++n;
    return n;
}

// Called for the last drone kill and for a field that starts with no drones. The blip is picked
// out by its objective, since the scene may hold blips for others, and is moved before the
// objective goes in progress.
void OpenWarpHome(Run& run) {
    for (WarpRadarBlip* blip : plat::FindObjectsOfType<WarpRadarBlip>(true))
        if (blip->objective.get() == run.warp) blip->SetSpecificPosition(MiningOperations::kWarpHome);
    run.warp->set_State(O::InProgress);
}

// The patrol on the mission clock: called in at 40 s, in at 48 s. A warp ordered meanwhile has
// already moved the mission on, and the left stage's objective must stay as the leaving set it.
void Patrol(Mission* m, MissionStage* s, const std::shared_ptr<Run>& run) {
    MissionSceneManager* msm = s->sceneManager.get();
    if (!msm) {
        plat::Log::ErrorFormat("{0}: no mission scene manager for the patrol", MissionScript::Where(*s));
        return;
    }
    msm->StartCoroutine([m, s, run]() -> plat::Routine {
        co_await plat::Wait::Seconds(MiningOperations::kPatrolCalledAfter);
        // Each wait needs its own test, as the stage can change during either. A warp ordered at
        // 44 s comes after this test and is caught by the next one, so no patrol spawns.
        if (m->currentStage() != s) co_return;
        MissionScript::QueueMission("patrol", 0);
        co_await plat::Wait::Seconds(MiningOperations::kPatrolWarpsInAfter);
        if (m->currentStage() != s) co_return;
        run->killFighters->set_State(O::InProgress);
        MiningOperations::SpawnPatrol(*s);
    });
}

void EnemyKilled(Mission* m, Run& run, const Enemy* dead) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
            // The old value is compared: kPatrolSize is 4, so the kills that find 0, 1 and 2
            // return, and the fourth finds 3 and completes the goal. Later kills find 4 or more,
            // so this is passed once per Run. Light and heavy fighters count alike.
            if (run.fightersKilled++ != MiningOperations::kPatrolSize - 1) return;
            run.killFighters->set_State(O::Complete);
            // Run is new after a reset, but the scores sit on the Mission and BuildStages does not
            // clear them. Looking the line up first keeps the 100 points from being added twice.
            for (const auto& [line, points] : m->scores)
                if (line == MiningOperations::kPatrolLine) return;
            m->AddScore(MiningOperations::kPatrolLine, MiningOperations::kPatrolPoints);
            return;
        case EnemyType::MiningDrone:
            // With three drones the kill that finds 2 opens the way home; with two drones it is
            // the one that finds 1. With drones at 0 the comparison is against -1 and never
            // matches, which is why the start handler opens the warp itself in that case.
            if (run.dronesKilled++ != run.drones - 1) return;
            run.killDrones->set_State(O::Complete);
            OpenWarpHome(run);
            MissionScript::QueueMission("return", 0);
            return;
        default:
            return;
    }
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    for (int line : {1, 3}) {
        BriefingSlide* map = briefing->CreateSlide(line);
        map->location.mapName = kJuniperMap;
        map->location.hardCodedLocationName = "Ice Field";
        map->location.showPlayerLocation = true;
    }
    briefing->CreateImageSlide(2)->resourceName = "Mining drone";
    briefing->needs.Map(kJuniperMap);
    for (const char* key : {"briefing1", "briefing2", "briefing3"})
        briefing->needs.Chatter(ChatterCategory::Mission, key);

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the ice field", true, O::InProgress,
                                     MiningOperations::kToField);

    MissionUtils::AddWarpStage(m);

    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Space, MiningOperations::kField);
    run->killDrones = MissionScript::AddObjective(field, "Destroy the enemy mining drones", true, O::Hidden);
    run->warp = MissionUtils::AddWarpToObjective(field, "Warp back to the station", true, O::Pending,
                                                 MiningOperations::kWarpHome);
    run->killFighters = MissionScript::AddObjective(field, "Destroy the enemy fighters", false, O::Hidden);
    field->needs.Tag(MiningOperations::kPatrolSpawner)
        .SpawnerWith(MiningOperations::kPatrolSpawner, {EnemyType::Light, EnemyType::Heavy});
    for (const char* key : {"mining", "volatile", "patrol", "return"})
        field->needs.Chatter(ChatterCategory::Mission, key);
    // After the warp objective's handler, which placed the blip.
    field->onStart.AddPermanent([m, run](MissionStage* s) {
        run->killDrones->set_State(O::InProgress);
        // The kill that opens the way home is the last drone there is: with fewer than three in
        // the scene the stage could never be left otherwise.
        run->drones = std::min(MiningOperations::kDrones, DronesInScene());
        if (run->drones < MiningOperations::kDrones)
            plat::Log::ErrorFormat("{0}: {1} mining drones in the scene, {2} wanted",
                                   MissionScript::Where(*s), run->drones, MiningOperations::kDrones);
        // With no drones there is no kill to wait for, so the goal fails and the warp home opens
        // at once. The chatter and the patrol below still follow.
        if (run->drones == 0) {
            run->killDrones->set_State(O::Failed);
            OpenWarpHome(*run);
        }
        MissionScript::QueueMission("mining", 2);
        MissionScript::QueueMission("volatile", 3);
        Patrol(m, s, run);
    });
    // Whoever destroyed it: a drone rammed by its own side still stops mining.
    field->onEnemyKilled.AddPermanent([m, run](Enemy* dead, Team) { EnemyKilled(m, *run, dead); });

    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

std::unique_ptr<Mission> MiningOperations::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "mining";
    m->allowedWeapons = Mission::allowedWeaponsAfterMining;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

bool MiningOperations::SpawnPatrol(const MissionStage& stage) {
    const std::vector<plat::GameObject*> spawners = plat::GameObject::FindGameObjectsWithTag(kPatrolSpawner);
    if (spawners.empty()) {
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}'", MissionScript::Where(stage),
                               kPatrolSpawner);
        return false;
    }
    // The draw serves directly as an index, so it relies on Range leaving out its upper bound: two
    // spawners give 0 or 1. The empty case is turned away beforehand because it has no index to
    // draw.
    plat::GameObject* go = spawners[size_t(plat::Random::Range(0, int(spawners.size())))];
    EnemySpawner* spawner = go->GetComponent<EnemySpawner>();
    if (!spawner) {
        plat::Log::ErrorFormat("{0}: scene object '{1}' has no EnemySpawner", MissionScript::Where(stage),
                               go->name());
        return false;
    }
    using P = EnemySpawner::SpawnPosition;
    using R = EnemySpawner::SpawnRotation;
    // Both spawns are made before their results are combined. Folding them into one || expression
    // would skip the heavy whenever a light fighter had come, leaving the patrol one short of
    // kPatrolSize.
    const size_t lights =
        spawner->Spawn(EnemyType::Light, P::onSphere, kPatrolRadius, R::forward, kPatrolLights, 0, true)
            .size();
    const bool heavy = spawner->SpawnOne(EnemyType::Heavy, P::inSphere, kPatrolRadius, R::forward, 0, true);
    // Part of a patrol is enough for true; false means that neither kind came.
    return lights > 0 || heavy;
}
