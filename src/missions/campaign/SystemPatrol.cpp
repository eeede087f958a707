/*
 * Builds a patrol mission as a chain of stages, with a warp stage between one stop and the next.
 * At the early stops the objective to warp on is open from the start, and a radio line is the only
 * other event. The ice field is different: a timed event brings in a probe and its objective, and
 * the warp home stays Pending until the probe is destroyed or turns out not to have spawned. The
 * IceField struct, made anew with each rebuild, carries the two objectives between those handlers.
 */
#include "missions/campaign/SystemPatrol.h"

#include <vector>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/drives/HyperGateController.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingSlide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;

const char* const kBrief =
    "Having arrived at Brinthorn, my first assignment is a basic patrol so I can become familiar with the "
    "points of interest within the Juniper system.";
const char* const kDebrief = "Now that I know my way around, it's time to get to work.";
const char* const kFringarMap = "Fringar Map";
const char* const kJuniperMap = "Juniper Map";
const char* const kProbeLine = "Destroyed enemy probe";

// Per run: the ice field's two objectives. The probe's is made with the stage but joins it only
// when the probe comes in, so until then the stage lists the warp home alone.
struct IceField {
    // warp and probe are plain pointers to objectives held elsewhere. probeHeld owns the probe's
    // objective until the timed event moves it into the stage, and from then on it is empty while
    // probe is set.
    Objective* warp = nullptr;
    std::unique_ptr<Objective> probeHeld;
    Objective* probe = nullptr;
};

// Makes a stop whose only scripted event is one radio line. The handler stores line as a bare
// pointer, so callers must pass text that lasts as long as the stage, such as a literal. The
// objective for travelling on is left to the caller, and has to be added after this returns to
// keep the handler order noted below.
MissionStage* Patrol(Mission* m, const std::string& scene, const char* line, float delay) {
    MissionStage* s = MissionScript::AddStage(m, PSL::Warp, PSL::Space, scene);
    s->needs.Chatter(ChatterCategory::Mission, line);
    // Before the warp-to objective's handler, which places the blip.
    s->onStart.AddPermanent([line, delay](MissionStage*) { MissionScript::QueueMission(line, delay); });
    return s;
}

void AddSlides(MissionStage* briefing) {
    briefing->needs.Map(kFringarMap).Map(kJuniperMap);
    BriefingSlide* fringar = briefing->CreateStartingSlide();
    fringar->location.mapName = kFringarMap;
    BriefingSlide* juniper = briefing->CreateSlide(3);
    juniper->location.mapName = kJuniperMap;
    BriefingSlide* route = briefing->CreateSlide(4);
    route->location.mapName = kJuniperMap;
    // The stops in the order the stages below visit them, starting and ending at Brinthorn. A
    // change to the stage order has to be made here too.
    route->route = {Ref("Brinthorn"),          Ref("Kibinar (Gas Giant)"), Ref("Hyper Gate to Fringar"),
                    Ref("Asteroid Field XD239"), Ref("Ice Field"),         Ref("Brinthorn")};
    for (int n = 1; n <= 4; ++n) briefing->needs.Chatter(ChatterCategory::Mission, "briefing" + std::to_string(n));
}

void BuildStages(Mission* m) {
    // Dropping the old stages also releases their handlers, and with them their hold on the
    // previous IceField.
    m->stages.clear();

    AddSlides(MissionUtils::AddBriefingStage(m));

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, false);
    MissionUtils::AddWarpToObjective(undock, "Warp to the first patrol location", true, O::InProgress, "");
    undock->needs.Chatter(ChatterCategory::Mission, "weapons");
    undock->onStart.AddPermanent([](MissionStage*) { MissionScript::QueueMission("weapons", 2); });

    MissionUtils::AddWarpStage(m);
    MissionStage* giant = Patrol(m, "Gas Giant", "gasgiant", 4);
    MissionUtils::AddWarpToObjective(giant, "Warp to the hyper gate to Fringar", true, O::InProgress,
                                     SystemPatrol::kWarpDestination);

    MissionUtils::AddWarpStage(m);
    MissionStage* gate = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Hyper Gate");
    gate->location.hardCodedLocationName = "Hyper Gate to Fringar";
    gate->location.mapName = kJuniperMap;
    gate->needs.HyperGates(1).Chatter(ChatterCategory::Mission, "hyper");
    // The gate is shut first: the patrol only looks at it.
    gate->onStart.AddPermanent([](MissionStage*) {
        // The scene may have no gate controller, in which case the radio line is still queued.
        if (HyperGateController* g = plat::FindObjectOfType<HyperGateController>()) g->SetGateState(false);
        MissionScript::QueueMission("hyper", 4);
    });
    MissionUtils::AddWarpToObjective(gate, "Warp to asteroid field XD239", true, O::InProgress, "");

    MissionUtils::AddWarpStage(m);
    MissionStage* rocks = Patrol(m, "Asteroids with billboards", "asteroids", 3);
    MissionUtils::AddWarpToObjective(rocks, "Warp to the ice field", true, O::InProgress,
                                     SystemPatrol::kWarpDestination);

    MissionUtils::AddWarpStage(m);
    auto run = std::make_shared<IceField>();
    MissionStage* ice = MissionScript::AddStage(m, PSL::Warp, PSL::Space, "Ice Field");
    // Everything the later handlers ask for is declared up front: the spawner's tag, the Drone it
    // must be able to make, and the four radio lines.
    ice->needs.Tag(SystemPatrol::kProbeSpawner)
        .SpawnerWith(SystemPatrol::kProbeSpawner, {EnemyType::Drone})
        .Chatter(ChatterCategory::Mission, "icefield")
        .Chatter(ChatterCategory::Mission, "probe")
        .Chatter(ChatterCategory::Mission, "probekilled")
        .Chatter(ChatterCategory::Mission, "headhome");
    ice->onStart.AddPermanent([](MissionStage* s) {
        // Cleared at the start, 14 s before the probe's event, so no mining drone is left to be
        // mistaken for it. The probe is of type Drone, which this call does not touch.
        SystemPatrol::RemoveMiningDrones();
        MissionScript::QueueMission("icefield", 1);
        if (MissionSceneManager* msm = s->sceneManager.get())
            msm->AddTimedEvent(SystemPatrol::kProbeAfter, SystemPatrol::kProbeEvent);
        else
            plat::Log::ErrorFormat("{0}: no mission scene manager for the probe's timer", MissionScript::Where(*s));
        // The delay counts from the stage's start like the timer's, so 16 against 14 puts the line
        // two seconds behind the probe.
        MissionScript::QueueMission("probe", 16);
    });
    // Pending, unlike the warp objectives of the earlier stops. It is opened by the probe's death
    // or by a failed spawn.
    run->warp = MissionUtils::AddWarpToObjective(ice, "Warp back to base", true, O::Pending,
                                                 SystemPatrol::kWarpDestination);
    // Built by hand because adding it to the stage now would list it at once. Its stage therefore
    // has to be filled in here, and it is marked as not primary.
    run->probeHeld = std::make_unique<Objective>();
    run->probeHeld->stage = ice;
    run->probeHeld->primary = false;
    ice->onTimedEvent.AddPermanent([run](MissionStage* s, int id) {
        // The move below empties probeHeld, so a repeated event stops here and cannot bring in a
        // second probe.
        if (id != SystemPatrol::kProbeEvent || !run->probeHeld) return;
        // Text and state are set before the objective joins the stage, so it is already in
        // progress when it first appears there. It also joins before the probe spawns, so a kill
        // finds run->probe set.
        run->probeHeld->brief = "Destroy the enemy probe";
        run->probeHeld->set_State(O::InProgress);
        run->probe = s->AddObjective(std::move(run->probeHeld));
        // Without a probe the warp home would never open: the pilot is let go instead.
        if (!SystemPatrol::SpawnMiniDrone(*s)) {
            run->probe->set_State(O::Failed);
            run->warp->set_State(O::InProgress);
        }
    });
    // Whoever brings the probe down, it counts.
    ice->onEnemyKilled.AddPermanent([m, run](Enemy* e, Team) {
        // The InProgress test makes the reward a single one: the first Drone kill completes the
        // objective, and another would find it Complete. Kills before the timed event are ignored
        // because probe is still null.
        if (!e || e->enemyType != EnemyType::Drone || !run->probe || run->probe->State() != O::InProgress) return;
        run->probe->set_State(O::Complete);
        m->AddScore(kProbeLine, SystemPatrol::kProbePoints);
        run->warp->set_State(O::InProgress);
        MissionScript::QueueMission("probekilled", 1);
        MissionScript::QueueMission("headhome", 2);
    });

    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

// Sets no weapons, so those fields keep the values Mission gives them. The stages are made by
// BuildStages when the mission resets.
std::unique_ptr<Mission> SystemPatrol::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "systempatrol";
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

bool SystemPatrol::SpawnMiniDrone(const MissionStage& stage) {
    // Looks the spawners up by tag rather than by name, so a scene can hold several and the
    // probe's place varies from run to run.
    const std::vector<plat::GameObject*> spawners = plat::GameObject::FindGameObjectsWithTag(kProbeSpawner);
    if (spawners.empty()) {
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}'", MissionScript::Where(stage), kProbeSpawner);
        return false;
    }
    // Relies on Range leaving out its upper end: with three spawners the index must be 0, 1 or 2.
    // The empty case has already returned, so there is at least one to choose from.
    plat::GameObject* go = spawners[size_t(plat::Random::Range(0, int(spawners.size())))];
    EnemySpawner* spawner = go->GetComponent<EnemySpawner>();
    if (!spawner) {
        plat::Log::ErrorFormat("{0}: scene object '{1}' has no EnemySpawner", MissionScript::Where(stage),
                               go->name());
        return false;
    }
    // A spawner that produces nothing also counts as failure, so the caller opens the way home in
    // that case too.
    return !spawner
                ->Spawn(EnemyType::Drone, EnemySpawner::SpawnPosition::onSphere, kProbeRadius,
                        EnemySpawner::SpawnRotation::forward, 1, 0, false)
                .empty();
}

void SystemPatrol::RemoveMiningDrones() {
    MissionScript::RemoveAll(EnemyType::MiningDrone);
}
