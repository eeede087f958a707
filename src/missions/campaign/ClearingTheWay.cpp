#include "missions/campaign/ClearingTheWay.h"

#include <string>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperGateController.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;
using P = EnemySpawner::SpawnPosition;
using R = EnemySpawner::SpawnRotation;
using C = ClearingTheWay;

const char* const kBrief =
    "Counter-intelligence needs to step up their game. The enemy somehow knew the route the destroyer Valiant is "
    "taking and has laid a minefield in the Senria Nebula that the Valiant must pass through. This is a smart move "
    "- the ionisation from the nebula interferes with scanners so the mines will be hard to spot.\n\n"
    "The mines are designed to destroy capital ships but will lock onto my ship if I get too close, so I need to be "
    "careful.";
const char* const kDebrief =
    "Combat in a nebula is like fighting with one hand tied behind your back. Got the job done though cleared the "
    "path for the Valiant.";
const char* const kNebulaMap = "Senria Nebula Map";
const char* const kJuniperGate = "Hyper Gate to Juniper";  // on the nebula's map
const char* const kSenriaGate = "Hyper Gate to Senria Nebula";  // on Juniper's
// Where the minefield lies on the nebula's map, as the briefing shows it and as the stage is placed.
const plat::Vector2 kFieldOnBriefing{-0.2f, -0.15f};
const plat::Vector2 kFieldOnMap{-0.1f, -0.1f};

// The minefield stage's objectives and counts, made afresh by every rebuild.
struct Run {
    Mission* m = nullptr;
    MissionStage* field = nullptr;
    Objective* killMines = nullptr;
    Objective* killFighters = nullptr;
    Objective* warp = nullptr;
    int killedMineCount = 0;
    int killedEnemyCount = 0;
};

void CloseGate() {
    if (HyperGateController* g = plat::FindObjectOfType<HyperGateController>()) g->SetGateState(false);
}

// The Valiant comes through the cleared field; it cannot be hurt here, so a stray mine or a
// last heavy cannot undo the mission after the work is done.
plat::Routine Arrival(std::shared_ptr<Run> self) {
    Run& run = *self;
    co_await plat::Wait::Seconds(C::kValiantAfter);
    // Warped out meanwhile, or a continuation rebuilt the stages: the field is behind us.
    if (run.m->currentStage() != run.field) co_return;
    EnemySpawner* spawner = MissionScript::Spawner(*run.field, C::kValiantSpawner);
    Enemy* valiant =
        spawner ? spawner->SpawnOne(EnemyType::Valiant, P::onCircle, C::kValiantRadius, R::forward, 0, true)
                : nullptr;
    if (Health* h = valiant ? valiant->GetComponent<Health>() : nullptr) h->set_enabled(false);
    MissionScript::QueueMission("clear", C::kClearAfter);
}

// By the dead entity's type, whoever downed it (a mine that blows itself up on the player
// counts as cleared).
void EnemyKilled(const std::shared_ptr<Run>& self, const Enemy* dead) {
    if (!dead) return;
    Run& run = *self;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
        case EnemyType::Quick:
            if (run.killedEnemyCount++ == C::kFighters - 1) {
                run.m->AddScore(C::kFightersLine, C::kFightersPoints);
                run.killFighters->set_State(O::Complete);
            }
            return;
        case EnemyType::SpaceMine:
            if (run.killedMineCount++ == C::kFightersAfterMines - 1) {
                plat::GameObject* from = plat::GameObject::FindWithTag(C::kFighterSpawners);
                EnemySpawner* spawner = from ? from->GetComponent<EnemySpawner>() : nullptr;
                if (spawner)
                    spawner->Spawn(EnemyType::Heavy, P::onCircle, C::kFighterRadius, R::forward, C::kFighters, 0,
                                   true);
                else
                    plat::Log::ErrorFormat("{0}: no scene object tagged '{1}' with an EnemySpawner",
                                           MissionScript::Where(*run.field), C::kFighterSpawners);
                run.killFighters->set_State(O::InProgress);
            }
            if (run.killedMineCount == C::kMines) {
                run.killMines->set_State(O::Complete);
                run.warp->set_State(O::InProgress);
                MissionSceneManager* msm = run.field->sceneManager.get();
                if (msm)
                    msm->StartCoroutine(Arrival(self));
                else
                    plat::Log::Error(MissionScript::Where(*run.field) + ": no mission scene manager for the Valiant");
            }
            return;
        default:
            return;
    }
}

void AddBriefing(Mission* m) {
    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    briefing->CreateImageSlide(1)->resourceName = "Valiant";
    // The Valiant's way through the nebula, gate to gate, with the minefield on it.
    BriefingSlide* route = briefing->CreateSlide(2);
    route->location.mapName = kNebulaMap;
    route->location.locationCoordinates = kFieldOnBriefing;
    route->location.showPlayerLocation = true;
    route->route = {Ref("Hyper Gate to Perod"), Ref(kJuniperGate)};
    BriefingSlide* field = briefing->CreateSlide(4);
    field->location.mapName = kNebulaMap;
    field->location.locationCoordinates = kFieldOnBriefing;
    field->location.showPlayerLocation = true;
    field->hideRoute = true;
    briefing->needs.Map(kNebulaMap);
    // Line 3 has no slide of its own, but the briefing plays its lines in turn up to the first gap.
    for (const char* key : {"briefing1", "briefing2", "briefing3", "briefing4"})
        briefing->needs.Chatter(ChatterCategory::Mission, key);
}

MissionStage* JuniperGate(Mission* m, PSL start) {
    MissionStage* gate = MissionScript::AddStage(m, start, PSL::Space, "Hyper Gate");
    gate->location.hardCodedLocationName = kSenriaGate;
    return gate;
}

MissionStage* NebulaGate(Mission* m, PSL start) {
    MissionStage* gate = MissionScript::AddStage(m, start, PSL::Nebula, C::kNebulaGate);
    gate->location.hardCodedLocationName = kJuniperGate;
    gate->needs.HyperGates(1);
    return gate;
}

void AddMinefield(Mission* m, const std::shared_ptr<Run>& run) {
    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Nebula, C::kMinefield);
    run->m = m;
    run->field = field;
    field->location.locationCoordinates = kFieldOnMap;
    run->killMines = MissionScript::AddObjective(field, "Destroy the mines", true, O::Hidden);
    run->killFighters = MissionScript::AddObjective(field, "Destroy the enemy fighters", false, O::Hidden);
    run->warp = MissionUtils::AddWarpToObjective(field, "Warp back to the hyper gate", true, O::Pending, "");
    field->needs.SpawnerWith(C::kMineSpawner, {EnemyType::SpaceMine})
        .SpawnerWith(C::kValiantSpawner, {EnemyType::Valiant})
        .Tag(C::kFighterSpawners)
        .SpawnerWith(C::kFighterSpawners, {EnemyType::Heavy})
        .Chatter(ChatterCategory::Mission, "clear");
    // After the warp objective's handler, which placed the blip.
    field->onStart.AddPermanent([run](MissionStage* s) {
        run->killMines->set_State(O::InProgress);
        if (EnemySpawner* spawner = MissionScript::Spawner(*s, C::kMineSpawner))
            spawner->Spawn(EnemyType::SpaceMine, P::inSphere, C::kMineRadius, R::random, C::kMines, 0, false);
    });
    field->onEnemyKilled.AddPermanent([run](Enemy* dead, Team) { EnemyKilled(run, dead); });
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    AddBriefing(m);
    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the hyper gate to the nebula", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);

    // Built without a brief: it reads the builder's own.
    MissionUtils::AddHyperToObjective(JuniperGate(m, PSL::Warp), "", true, O::InProgress);
    MissionUtils::AddHyperStage(m);

    MissionStage* in = NebulaGate(m, PSL::Hyper);
    MissionUtils::AddWarpToObjective(in, "Warp to the mine field", true, O::InProgress, "");
    // After the blip's placement: the gate shuts behind the pilot.
    in->onStart.AddPermanent([](MissionStage*) { CloseGate(); });
    MissionUtils::AddWarpStage(m);

    AddMinefield(m, run);
    MissionUtils::AddWarpStage(m);

    // A scene of its own, loaded afresh: the gate stands open as the scene has it, and the scene
    // manager makes the hyper drive ready on arrival outside hyper space.
    MissionUtils::AddHyperToObjective(NebulaGate(m, PSL::Warp), "Take the hyper gate to Juniper", true,
                                      O::InProgress);
    MissionUtils::AddHyperStage(m);

    MissionStage* back = JuniperGate(m, PSL::Hyper);
    back->needs.HyperGates(1);
    // Before the warp objective's handler, which places the blip.
    back->onStart.AddPermanent([](MissionStage*) { CloseGate(); });
    MissionUtils::AddWarpToObjective(back, "Warp back to the station", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

std::unique_ptr<Mission> ClearingTheWay::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "clearingtheway";
    m->primaryWeaponIndex = kPrimaryWeapon;
    m->allowedWeapons = Mission::allowedWeaponsAfterCargo;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}
