/*
 * Builds an escort mission whose core is the stage at the hyper gate: a freighter arrives, is
 * attacked in waves and warps out. The coroutine Escort paces the spawns, voice lines and
 * objectives, while the kill events count lost containers and downed fighters and can end the
 * mission early. Both sides share one Run, made anew with each rebuild of the stages. The record
 * of intact containers lives longer: CreateMission makes it, the gate stage writes it and the
 * docking stage reads it. After each wait the coroutine checks that its stage is still current
 * before it touches anything.
 */
#include "missions/campaign/EscortDuty.h"

#include <optional>
#include <string>
#include <vector>

#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "cockpit/camera/ScreenFader.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/WarpDrive.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;
using P = EnemySpawner::SpawnPosition;
using R = EnemySpawner::SpawnRotation;
using Record = std::optional<EscortDuty::PersistentData>;

const char* const kBrief =
    "The freighter Wader Bird is bringing in a shipment of weapons, including ion torpedoes which will be "
    "able "
    "to bypass the shield on the enemy station.\n\n"
    "We need to protect it during the last leg of its journey. It will come through the hyper gate from the "
    "core systems soon, and I need to keep it safe until its warp engine has charged and it can warp to "
    "Brinthorn.";
const char* const kDebrief =
    "I hate escort duty. Everyone hates escort duty.\n\n"
    "On the plus side, the Wader Bird cargo also included some plasma blasters and beam lasers - both great "
    "upgrades over the weapons that we've had available out here.";
const char* const kJuniperMap = "Juniper Map";
const char* const kVesperaGate = "Hyper Gate to Vespera";

// One escort, shared by the gate stage's handlers and its routine; made with the stages.
struct Run {
    Mission* m = nullptr;
    MissionStage* gate = nullptr;
    std::shared_ptr<Record> pData;  // the mission's, across rebuilds
    // Set by EnemyKilled; tells the routine to stop and a second report of the same loss to do
    // nothing.
    bool freighterDestroyed = false;
    bool warpedOut = false;  // from here on the freighter is gone to Brinthorn, not lost
    // Counts down in ContainerLost. If it still equals kContainers after the freighter has left,
    // the cargo bonus is paid.
    int containersRemaining = EscortDuty::kContainers;
    // Light and heavy fighters share this one count.
    int fightersRemaining = EscortDuty::kFighters;
    Objective* warp = nullptr;
    Objective* protectFreighter = nullptr;
    Objective* killFighters = nullptr;
    std::vector<plat::Ref<plat::GameObject>> targets;  // what the fighters are sent at
    plat::Ref<Enemy> freighter;
    // The routine and the manager that runs it are kept together, because StopRoutine needs both
    // to cancel it.
    plat::Ref<MissionSceneManager> clock;
    plat::RoutineHandle routine;
    bool playedFriendlyFireChatter = false;
};

// Does nothing if no routine was started. The handle is cleared afterwards, so a second call has
// nothing left to stop.
void StopRoutine(Run& run) {
    if (MissionSceneManager* msm = run.clock.get(); msm && run.routine) msm->StopCoroutine(run.routine);
    run.routine = {};
}

// The objective is marked as failed even when there is no Missions instance to take the reason.
void Fail(Run& run, const char* reason) {
    run.protectFreighter->set_State(O::Failed);
    if (Missions* r = Missions::instance) r->FailMission(reason);
}

// Drops targets that no longer exist, then draws one of the rest; with none left it falls back to
// the player. The indexing relies on Range leaving out its upper bound: with 5 targets the draw
// has to be 0 to 4. The result can be null if there is no player object, which Aim accepts.
plat::GameObject* RandomTarget(Run& run) {
    std::erase_if(run.targets, [](const plat::Ref<plat::GameObject>& t) { return !t.get(); });
    if (run.targets.empty()) return PlayerSingleton::player.get().get();
    return run.targets[size_t(plat::Random::Range(0, int(run.targets.size())))].get();
}

// Ignores a null on either side, so callers can pass in the result of a failed spawn or an empty
// target draw directly.
void Aim(Enemy* fighter, plat::GameObject* target) {
    if (!fighter || !target) return;
    if (AI_Target* t = fighter->GetComponent<AI_Target>()) t->set_Target(target);
}

// The retarget after a container is lost: every live enemy ship with a target picks again.
void Retarget(Run& run) {
    plat::GameObject* player = PlayerSingleton::player.get().get();
    for (const auto& e : Enemy::AllEnemies()) {
        // Allied ships are Enemy objects too, the freighter among them, so the team is what tells
        // the attackers apart.
        if (!e || e->team != Team::Enemy || !e->gameObject()->activeInHierarchy()) continue;
        // With no containers left everyone turns on the player; otherwise each ship makes its own
        // draw, so the group can split up.
        Aim(e.get(), run.containersRemaining <= 0 ? player : RandomTarget(run));
    }
}

Enemy* SpawnFrom(EnemySpawner& spawner, const plat::TemplateRef& templ, P p, float radius, bool warpIn) {
    return spawner.SpawnOneAt(templ, p, radius, R::forward, 0, spawner.transform(), warpIn);
}

// Whether the gate stage is over for this routine: the mission moved on, or a continuation
// rebuilt the stages (and with them this run's objectives) while the old scene is still about.
bool Gone(const Run& run) {
    return run.m->currentStage() != run.gate;
}

// Takes the shared pointer by value, so the coroutine's own copy keeps the Run alive even after a
// rebuild has dropped the handlers that held it.
plat::Routine Escort(std::shared_ptr<Run> self) {
    Run& run = *self;
    // A rebuild clears the stages this reference points into, so it is used only where Gone has
    // just returned false.
    MissionStage& s = *run.gate;
    co_await plat::Wait::Seconds(EscortDuty::kArrivalAfter);
    if (Gone(run)) co_return;

    // Through the gate in a white flash.
    ScreenFader* fader = nullptr;
    if (plat::GameObject* ship = PlayerSingleton::player.get().get())
        fader = ship->GetComponentInChildren<ScreenFader>(true);
    if (fader) fader->StartFadeToColour(plat::Color::white(), EscortDuty::kFlash);
    EnemySpawner* arrival = MissionScript::Spawner(s, EscortDuty::kArrival);
    if (arrival)
        if (plat::AudioSource* sound = arrival->GetComponent<plat::AudioSource>()) sound->Play();
    co_await plat::Wait::Seconds(EscortDuty::kFlashHold);
    if (Gone(run)) co_return;
    Enemy* freighter =
        arrival ? SpawnFrom(*arrival, arrival->alliedFreighter, P::inSphere, EscortDuty::kSpawnRadius, false)
                : nullptr;
    if (freighter) {
        plat::Transform* t = freighter->transform();
        // The spawn point lies somewhere in a sphere; from there the ship is pushed out along its
        // own heading. The rigidbody gets the same position, so that physics and transform agree.
        t->set_position(t->position() + t->forward() * EscortDuty::kArrivalForward);
        if (plat::Rigidbody* body = freighter->GetComponent<plat::Rigidbody>())
            body->set_position(t->position());
        // The local pointer is good only up to the next wait. After that the ship may have been
        // destroyed, so later code asks this reference again.
        run.freighter = plat::Ref<Enemy>(freighter);
    }
    if (fader) fader->StartFadeFromColour(plat::Color::white(), EscortDuty::kFlash);
    run.protectFreighter->set_State(O::InProgress);
    MissionScript::QueueMission("arrive", 2);
    // With no freighter there is nothing to attack, so the routine ends before any wave is sent.
    if (!freighter || run.freighterDestroyed) co_return;
    // The player is in the pool with the freighter's parts, so some fighters may go for the player
    // from the start.
    run.targets.push_back(PlayerSingleton::player.get());
    for (Enemy* e : freighter->gameObject()->GetComponentsInChildren<Enemy>(true))
        run.targets.push_back(plat::Ref<plat::GameObject>(e->gameObject()));
    co_await plat::Wait::Seconds(EscortDuty::kFightersCalled);
    if (Gone(run)) co_return;

    MissionScript::QueueMission("fighters", 0);
    co_await plat::Wait::Seconds(EscortDuty::kFirstWave);
    if (Gone(run)) co_return;

    run.killFighters->set_State(O::InProgress);
    const std::vector<plat::GameObject*> spawners =
        plat::GameObject::FindGameObjectsWithTag(EscortDuty::kDistant);
    if (spawners.empty())
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}'", MissionScript::Where(s),
                               EscortDuty::kDistant);
    // Each wave sends one light and, after a pause, one heavy fighter. kFighters has to be twice
    // kWaves for the count to reach zero on the last kill: 3 waves, for example, would need 6.
    for (int wave = 0; wave < EscortDuty::kWaves; ++wave) {
        // Drawn once per wave, so both fighters come from the same place. It is held as a
        // reference because it is used again after a wait. If there are no spawners the wave sends
        // nobody, but its timing runs on.
        plat::Ref<EnemySpawner> from(spawners.empty()
                                         ? nullptr
                                         : spawners[size_t(plat::Random::Range(0, int(spawners.size())))]
                                               ->GetComponent<EnemySpawner>());
        if (EnemySpawner* sp = from.get())
            Aim(SpawnFrom(*sp, sp->lightFighter, P::onCircle, EscortDuty::kWaveRadius, true),
                RandomTarget(run));
        co_await plat::Wait::Seconds(EscortDuty::kHeavyAfter);
        if (Gone(run)) co_return;
        if (EnemySpawner* sp = from.get())
            Aim(SpawnFrom(*sp, sp->heavyFighter, P::onCircle, EscortDuty::kWaveRadius, true),
                RandomTarget(run));
        // Queued once, after the last wave's heavy fighter and before the final wave pause.
        if (wave == EscortDuty::kWaves - 1) MissionScript::QueueMission("nearly", 0);
        co_await plat::Wait::Seconds(EscortDuty::kWaveEvery);
        if (Gone(run) || run.freighterDestroyed) co_return;
    }

    MissionScript::QueueMission("entering", 0);
    co_await plat::Wait::Seconds(EscortDuty::kWarpOutAfter);
    // Fetched anew, since the freighter may have been lost during the wait.
    Enemy* leaving = run.freighter.get();
    if (Gone(run) || run.freighterDestroyed || !leaving) co_return;
    // Has to be set before the ship is removed: from here on EnemyKilled ignores the deaths of the
    // freighter and its containers, which would otherwise count as losses and could fail the
    // mission.
    run.warpedOut = true;
    if (WarpDrive* drive = leaving->GetComponent<WarpDrive>())
        drive->WarpOut(WarpDrive::WarpOutAction::Destroy);
    else
        plat::Destroy(leaving->gameObject());
    // The way home opens as soon as the freighter has gone, even if fighters are still about.
    run.warp->set_State(O::InProgress);
    co_await plat::Wait::Seconds(EscortDuty::kEnteredAfter);
    if (Gone(run)) co_return;

    MissionScript::QueueMission("entered", 1);
    run.protectFreighter->set_State(O::Complete);
    // Container deaths stopped counting when the freighter jumped, so this compares the number it
    // left with.
    if (run.containersRemaining == EscortDuty::kContainers)
        run.m->AddScore(EscortDuty::kCargoLine, EscortDuty::kCargoPoints);
    plat::GameObject* player = PlayerSingleton::player.get().get();
    // The freighter is gone, so whatever still has a target component is sent at the player.
    for (AI_Target* t : plat::FindObjectsOfType<AI_Target>()) t->set_Target(player);
}

// Handles one lost container in a fixed order: count, voice line or failure, record, target list,
// and last the new aim for the attackers, which depends on the count and list already being up to
// date.
void ContainerLost(Run& run, Enemy& cargo) {
    --run.containersRemaining;
    // The cases count containers left, not lost: "cargoDestroyed1" goes with 3 left, which fits a
    // start of four.
    switch (run.containersRemaining) {
        case 3:
            MissionScript::QueueMission("cargoDestroyed1", 0);
            break;
        case 2:
            MissionScript::QueueMission("cargoDestroyed2", 0);
            break;
        case 1:
            MissionScript::QueueMission("cargoDestroyed3", 0);
            break;
        // Losing the last container fails the mission even though the freighter itself survives.
        // The code after the switch still runs, and Retarget then picks the player.
        case 0:
            MissionScript::QueueMission("cargokilled", 0);
            StopRoutine(run);
            Fail(run, EscortDuty::kCargoFailure);
            break;
        default:
            break;
    }
    // Container ids start at 1 and the array at 0, so id 3 clears intact[2]. An id outside the
    // range is left out of the record instead of indexing past the array.
    if (*run.pData && cargo.id >= 1 && cargo.id <= EscortDuty::kContainers)
        (*run.pData)->intact[size_t(cargo.id - 1)] = false;
    // Removed by hand because the container object still exists at this point, so the clean-up in
    // RandomTarget would not drop it and Retarget could choose it again.
    std::erase_if(run.targets,
                  [&cargo](const plat::Ref<plat::GameObject>& t) { return t.get() == cargo.gameObject(); });
    Retarget(run);
}

// Sorts a death by the type of the dead ship; who made the kill plays no part.
void EnemyKilled(Run& run, Enemy* dead) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
            // Only the kill that brings the count exactly to zero completes the objective: from 1
            // it goes to 0 and scores, while any further kill goes to -1 and returns here.
            if (--run.fightersRemaining != 0) return;
            run.killFighters->set_State(O::Complete);
            run.m->AddScore(EscortDuty::kFightersLine, EscortDuty::kFightersPoints);
            return;
        case EnemyType::Cargo:
            // A container hit as the freighter jumps went with it.
            if (!run.warpedOut) ContainerLost(run, *dead);
            return;
        case EnemyType::AlliedFreighter:
            if (run.warpedOut || run.freighterDestroyed) return;
            // Set before the failure is reported, so another report of this death stops at the
            // check above.
            run.freighterDestroyed = true;
            StopRoutine(run);
            MissionScript::QueueMission("freighterkilled", 0);
            Fail(run, EscortDuty::kFreighterFailure);
            return;
        default:
            return;
    }
}

// The slide numbers match the voice lines: slide 1 comes up with "briefing1", and so on. A new
// line needs both its slide number and its key in the list below.
void AddBriefing(Mission* m) {
    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    briefing->CreateImageSlide(1)->resourceName = "Allied freighter";
    BriefingSlide* route = briefing->CreateSlide(2);
    route->location.mapName = kJuniperMap;
    route->route = {Ref(kVesperaGate), Ref("Brinthorn")};
    BriefingSlide* gate = briefing->CreateSlide(3);
    gate->location = {kJuniperMap, kVesperaGate, {}, true};
    gate->playClickSound = false;
    gate->hideRoute = true;
    briefing->needs.Map(kJuniperMap);
    for (const char* key : {"briefing1", "briefing2", "briefing3"})
        briefing->needs.Chatter(ChatterCategory::Mission, key);
}

// Gives each rebuild a fresh Run with full counts but hands on the same record. An escort still
// running from before notices through Gone that its stage is no longer current and ends itself.
void BuildStages(Mission* m, const std::shared_ptr<Record>& pData) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    run->m = m;
    run->pData = pData;

    AddBriefing(m);
    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the hyper gate", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);

    MissionStage* gate = MissionScript::AddStage(m, PSL::Warp, PSL::Space, EscortDuty::kGate);
    run->gate = gate;
    gate->location.hardCodedLocationName = kVesperaGate;
    // The three objectives start out inactive, and Escort brings them in one by one: protection
    // when the freighter arrives, the fighters with the first wave, the way back once the
    // freighter has jumped.
    run->protectFreighter =
        MissionScript::AddObjective(gate, "Protect the freighter Wader Bird", true, O::Pending);
    run->killFighters = MissionScript::AddObjective(gate, "Destroy the enemy fighters", true, O::Hidden);
    run->warp = MissionUtils::AddWarpToObjective(gate, "Warp back to the station", true, O::Hidden, "");
    gate->needs.HyperGates(1)
        .SpawnerWith(EscortDuty::kArrival, {EnemyType::AlliedFreighter})
        .Tag(EscortDuty::kDistant)
        .SpawnerWith(EscortDuty::kDistant, {EnemyType::Light, EnemyType::Heavy});
    // Every line queued during this stage, by the routine or by the handlers, is listed here; add
    // a new key in both places.
    for (const char* key :
         {"arrive", "fighters", "nearly", "entering", "entered", "friendlyfire", "cargoDestroyed1",
          "cargoDestroyed2", "cargoDestroyed3", "cargokilled", "freighterkilled"})
        gate->needs.Chatter(ChatterCategory::Mission, key);
    // After the warp objective's handler, which placed the blip.
    gate->onStart.AddPermanent([run](MissionStage* s) {
        if (HyperGateController* g = plat::FindObjectOfType<HyperGateController>()) g->SetGateState(false);
        *run->pData = EscortDuty::PersistentData{};
        MissionSceneManager* msm = s->sceneManager.get();
        if (!msm) {
            plat::Log::ErrorFormat("{0}: no mission scene manager for the escort", MissionScript::Where(*s));
            return;
        }
        // Stored for StopRoutine, which the kill and hyper handlers call later.
        run->clock = plat::Ref<MissionSceneManager>(msm);
        run->routine = msm->StartCoroutine(Escort(run));
    });
    // The drive may sit on a child object, so its root is compared with the player's ship; a jump
    // by any other ship is ignored.
    gate->onHyper.AddPermanent([run](HyperDrive* drive) {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        if (!drive || !ship || !drive->gameObject() || drive->transform()->root()->gameObject() != ship)
            return;
        Fail(*run, EscortDuty::kLeftFailure);
        if (Engine* engine = MissionScript::OnPlayer<Engine>()) engine->set_State(EngineState::Offline);
        StopRoutine(*run);
    });
    // Plays the complaint once per escort. The flag lives in the Run, so a rebuilt stage can play
    // it again.
    gate->onFriendDamaged.AddPermanent([run](Enemy*) {
        if (run->playedFriendlyFireChatter) return;
        run->playedFriendlyFireChatter = true;
        MissionScript::QueueMission("friendlyfire", 0);
    });
    gate->onEnemyKilled.AddPermanent([run](Enemy* dead, Team) { EnemyKilled(*run, dead); });

    MissionUtils::AddWarpStage(m);
    MissionStage* dock = MissionUtils::AddDockingStage(m, true);
    dock->needs.SpawnerWith(EscortDuty::kParking, {EnemyType::AlliedFreighter});
    // After the docking sequence: the freighter waits off the hangar with what it brought in.
    dock->onStart.AddPermanent([pData](MissionStage* s) {
        EnemySpawner* parking = MissionScript::Spawner(*s, EscortDuty::kParking);
        Enemy* freighter = parking ? SpawnFrom(*parking, parking->alliedFreighter, P::inSphere,
                                               EscortDuty::kSpawnRadius, false)
                                   : nullptr;
        if (!freighter) return;
        if (Engine* engine = freighter->GetComponent<Engine>()) engine->set_State(EngineState::Offline);
        // An empty record means no escort has started since the mission was created, for example
        // when play resumes at the docking stage. The freighter then keeps all its containers.
        if (!*pData) return;
        // Hides the containers that were lost at the gate: the one with id 2 goes if intact[1] is
        // false.
        for (Enemy* e : freighter->gameObject()->GetComponentsInChildren<Enemy>(true))
            if (e->enemyType == EnemyType::Cargo && e->id >= 1 && e->id <= EscortDuty::kContainers &&
                !(*pData)->intact[size_t(e->id - 1)])
                e->gameObject()->SetActive(false);
    });
}

}  // namespace

std::unique_ptr<Mission> EscortDuty::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "escortduty";
    m->allowedWeapons = Mission::allowedWeaponsAfterMining;
    // The latest escort's record: none until the gate stage has started once in this run of the
    // game; it outlives the rebuilds of a continuation.
    auto pData = std::make_shared<Record>();
    // The handler holds its own share of the record, so the record lasts as long as the handler
    // and each rebuild gets the same one.
    m->onResetMission.AddPermanent([pData](Mission* mm) { BuildStages(mm, pData); });
    return m;
}
