/*
 * Builds the stages of a mission in which a freighter must lose its cargo before it jumps away,
 * and runs the scene at the hyper gate. CreateMission hooks BuildStages to the mission's reset,
 * which clears the old stages and makes a fresh Run for the gate stage's handlers to share. When
 * that stage starts, Script runs as a coroutine on the scene manager and paces arrival, escorts
 * and departure, while EnemyKilled and the hyper handler react in between. The two sides meet in
 * Run: kills lower the container count or stop the routine, and the routine reads that count to
 * settle the outcome.
 */
#include "missions/campaign/SupplyLines.h"

#include <string>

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
#include "missions/briefing/BriefingSlide.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Ref = SolarSystemLocation::InSystemReference;
using P = EnemySpawner::SpawnPosition;
using R = EnemySpawner::SpawnRotation;
using S = SupplyLines;

const char* const kBrief =
    "The Intel section reports that an enemy freighter will be entering the system soon with parts to repair "
    "the asteroid base's shield generator. I'm to travel to the Fringar hyper gate it has to come through and "
    "destroy its cargo containers before it can warp to the enemy station.\n\n"
    "The freighter will take several minutes to charge its warp engine - that's my window of opportunity.";
const char* const kDebrief =
    "Freighters are usually unarmed but the enemy had welded some turrets onto it. Wish we'd thought of that. "
    "A neat trick but it wasn't enough to save it.";
const char* const kJuniperMap = "Juniper Map";
const char* const kFringarGate = "Hyper Gate to Fringar";
const char* const kField = "Asteroid Field XD239";

// One run of the gate stage, shared by its handlers and its routine; made with the stages.
struct Run {
    // Neither pointer keeps its object alive. After a rebuild gate refers to a stage that
    // stages.clear() has dropped, so Gone has to be asked before it is dereferenced again.
    Mission* m = nullptr;
    MissionStage* gate = nullptr;
    int containersRemaining = S::kContainers;
    int fightersKilled = 0;
    Objective* freighterObjective = nullptr;
    Objective* warp = nullptr;
    plat::Ref<Enemy> freighter;
    plat::Ref<MissionSceneManager> clock;
    plat::RoutineHandle routine;
};

// Does nothing when the scene manager or the handle is missing, and clears the handle afterwards,
// so it can be called before the routine starts, after it has ended or twice in a row.
void StopRoutine(Run& run) {
    if (MissionSceneManager* msm = run.clock.get(); msm && run.routine) msm->StopCoroutine(run.routine);
    run.routine = {};
}

// Whether the gate stage is over for this routine: the mission moved on, or a continuation
// rebuilt the stages while the old scene is still about.
bool Gone(const Run& run) {
    // Compares the two addresses and never looks inside gate, so the test still works once that
    // stage has been dropped.
    return run.m->currentStage() != run.gate;
}

// The way home opens once, by whichever of the freighter's ends comes first.
void OpenWarp(Run& run) {
    // Acts on a Pending objective alone. If the last container opens the way home and the
    // freighter is shot down afterwards, the second call changes nothing.
    if (run.warp->State() == O::Pending) run.warp->set_State(O::InProgress);
}

// The shared pointer is taken by value so that the coroutine's frame keeps Run alive across the
// waits, even when a rebuild drops the handlers holding the other copies. The mission can move on
// during a wait, hence the Gone test before the stage or its objectives are touched again.
plat::Routine Script(std::shared_ptr<Run> self) {
    Run& run = *self;
    MissionStage& s = *run.gate;
    co_await plat::Wait::Seconds(S::kComingAt);
    if (Gone(run)) co_return;
    MissionScript::QueueMission("coming", 0);
    co_await plat::Wait::Seconds(S::kFlashAfter);
    if (Gone(run)) co_return;

    // Through the gate in a white flash.
    ScreenFader* fader = MissionScript::OnPlayer<ScreenFader>();
    // The fade takes 0.25 s and the hold below 0.3 s, so the screen has been fully white for about
    // 0.05 s when the freighter appears. Without a fader the timing stays the same and only the
    // flash is left out.
    if (fader) {
        fader->fadeOutTime = S::kFlash;
        fader->StartFadeToColour(plat::Color::white());
    }
    // May be null. The script then keeps its clock and its radio lines but brings in no ships.
    EnemySpawner* arrival = MissionScript::Spawner(s, S::kArrival);
    if (arrival)
        if (plat::AudioSource* sound = arrival->GetComponent<plat::AudioSource>()) sound->Play();
    co_await plat::Wait::Seconds(S::kFlashHold);
    if (Gone(run)) co_return;
    Enemy* freighter =
        arrival ? arrival->SpawnOne(EnemyType::Freighter, P::inSphere, S::kSpawnRadius, R::forward, 0, false)
                : nullptr;
    if (freighter) {
        // The freighter spawns within 50 of the spawner and is then pushed 500 along its own
        // forward. The rigid body is given the same position, so that physics does not go on from
        // the old one.
        plat::Transform* t = freighter->transform();
        t->set_position(t->position() + t->forward() * S::kArrivalForward);
        if (plat::Rigidbody* body = freighter->GetComponent<plat::Rigidbody>()) body->set_position(t->position());
        run.freighter = plat::Ref<Enemy>(freighter);
    }
    if (fader) {
        fader->fadeInTime = S::kFlash;
        fader->StartFadeFromColour(plat::Color::white());
    }
    co_await plat::Wait::Seconds(S::kTurretsAfter);
    if (Gone(run)) co_return;

    MissionScript::QueueMission("turrets", 0);
    co_await plat::Wait::Seconds(S::kEscortsAfter);
    if (Gone(run)) co_return;
    MissionScript::QueueMission("escorts", 0);
    co_await plat::Wait::Seconds(S::kFirstEscort);
    // The wait at the end of each pass depends on what follows: 2 s after the first and second
    // escorts, 40 s after the third. The loop thus also covers the pause before the next radio
    // line.
    for (int i = 0; i < S::kEscorts; ++i) {
        if (Gone(run)) co_return;
        if (arrival) arrival->SpawnOne(EnemyType::Light, P::onCircle, S::kEscortRadius, R::forward, 0, false);
        co_await plat::Wait::Seconds(i + 1 < S::kEscorts ? S::kEscortEvery : S::kNearlyAfter);
    }
    if (Gone(run)) co_return;

    // Picks the line by the cargo left at this moment: with one to four containers standing it is
    // "nearlyDestroy", with none it is "nearly". The count can still fall afterwards, so the
    // outcome reads it again.
    MissionScript::QueueMission(run.containersRemaining > 0 ? "nearlyDestroy" : "nearly", 0);
    co_await plat::Wait::Seconds(S::kEnteringAfter);
    if (Gone(run)) co_return;
    MissionScript::QueueMission("entering", 0);
    co_await plat::Wait::Seconds(S::kWarpOutAfter);
    if (Gone(run)) co_return;

    // The jump takes the freighter out of the scene without a kill report: leaving is no loss.
    if (Enemy* leaving = run.freighter.get()) {
        // A freighter without a warp drive is removed outright, so it is gone by the time the
        // outcome is settled.
        if (WarpDrive* drive = leaving->GetComponent<WarpDrive>())
            drive->WarpOut(WarpDrive::WarpOutAction::Destroy);
        else
            plat::Destroy(leaving->gameObject());
    }
    // Kills still count during these 5 s. A last container destroyed now turns the failure into a
    // success, and the freighter's own destruction stops the routine before it can reach the
    // verdict.
    co_await plat::Wait::Seconds(S::kOutcomeAfter);
    if (Gone(run)) co_return;
    // The routine is about to end by itself, so the handle is dropped first and a later
    // StopRoutine finds nothing to stop.
    run.routine = {};
    if (run.containersRemaining != 0) {
        if (Missions* r = Missions::instance) r->FailMission(S::kEscapedFailure);
        co_return;
    }
    MissionScript::QueueMission("cargokilledFreighterEscaped", 0);
    // Usually a no-op, since the kill that brought the count to zero has already opened the way
    // home.
    OpenWarp(run);
}

// By the dead entity's type; whoever downed it.
void EnemyKilled(Run& run, const Enemy* dead) {
    // Three kinds of kill matter. Fighters only score, containers open the way home when the last
    // one goes, and the freighter does both and also ends the script.
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
        case EnemyType::Quick:
            // The old count is compared before it is raised, so the third kill (2 == 3 - 1) earns
            // the 50 points and no later one does.
            if (run.fightersKilled++ == S::kEscorts - 1)
                run.m->AddScore(S::kFightersLine, S::kFightersPoints);
            return;
        case EnemyType::Cargo:
            // Lowered first, then matched: the first of four containers gives 3 and plays
            // "cargoDestroyed1", the fourth gives 0 and opens the way home. A count below zero is
            // ignored.
            switch (--run.containersRemaining) {
                case 3:
                    MissionScript::QueueMission("cargoDestroyed1", 0);
                    return;
                case 2:
                    MissionScript::QueueMission("cargoDestroyed2", 0);
                    return;
                case 1:
                    MissionScript::QueueMission("cargoDestroyed3", 0);
                    return;
                case 0:
                    MissionScript::QueueMission("cargokilled", 0);
                    OpenWarp(run);
                    return;
                default:
                    return;
            }
        case EnemyType::Freighter:
            // Stopped first, so that the escape verdict cannot fail the mission after the
            // freighter is dead. Escorts that have not yet appeared stay away as well.
            StopRoutine(run);
            MissionScript::QueueMission("freighterkilled", 0);
            run.m->AddScore(S::kFreighterLine, S::kFreighterPoints);
            run.freighterObjective->set_State(O::Complete);
            OpenWarp(run);
            return;
        default:
            return;
    }
}

void AddBriefing(Mission* m) {
    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    BriefingSlide* route = briefing->CreateSlide(1);
    route->location.mapName = kJuniperMap;
    route->route = {Ref(kFringarGate), Ref(kField)};
    BriefingSlide* gate = briefing->CreateSlide(3);
    gate->location = {kJuniperMap, kFringarGate, {}, true};
    gate->playClickSound = false;
    gate->hideRoute = true;
    briefing->needs.Map(kJuniperMap);
    // Line 2 has no slide of its own, but the briefing plays its lines in turn up to the first gap.
    for (const char* key : {"briefing1", "briefing2", "briefing3"}) briefing->needs.Chatter(ChatterCategory::Mission, key);
}

void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    run->m = m;

    AddBriefing(m);
    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the hyper gate", true, O::InProgress, "");
    MissionUtils::AddWarpStage(m);

    MissionStage* gate = MissionScript::AddStage(m, PSL::Warp, PSL::Space, S::kGate);
    // Has to be set before the stage starts, because Gone compares the current stage with it and
    // would otherwise end the routine after its first wait.
    run->gate = gate;
    gate->location.hardCodedLocationName = kFringarGate;
    gate->location.mapName = kJuniperMap;
    run->freighterObjective = MissionScript::AddObjective(gate, S::kFreighterObjective, true, O::Pending);
    run->warp = MissionUtils::AddWarpToObjective(gate, "Warp back to the station", true, O::Pending, "");
    // Lists the two ship types that Script asks this spawner for. A new type in the script belongs
    // here too.
    gate->needs.HyperGates(1).SpawnerWith(S::kArrival, {EnemyType::Freighter, EnemyType::Light});
    for (const char* key : {"coming", "turrets", "escorts", "nearlyDestroy", "nearly", "entering",
                            "cargokilledFreighterEscaped", "cargoDestroyed1", "cargoDestroyed2", "cargoDestroyed3",
                            "cargokilled", "freighterkilled"})
        gate->needs.Chatter(ChatterCategory::Mission, key);
    // After the warp objective's handler, which placed the blip.
    gate->onStart.AddPermanent([run](MissionStage* s) {
        if (HyperGateController* g = plat::FindObjectOfType<HyperGateController>()) g->SetGateState(false);
        MissionSceneManager* msm = s->sceneManager.get();
        if (!msm) {
            plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager for the freighter");
            return;
        }
        // The manager is remembered along with the handle, since StopRoutine needs the one that
        // started the routine.
        run->clock = plat::Ref<MissionSceneManager>(msm);
        run->routine = msm->StartCoroutine(Script(run));
    });
    gate->onEnemyKilled.AddPermanent([run](Enemy* dead, Team) { EnemyKilled(*run, dead); });
    gate->onHyper.AddPermanent([run](HyperDrive* drive) {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        // Only the player's own ship counts. The drive may sit on a child object, so its topmost
        // parent is compared.
        if (!drive || !ship || !drive->gameObject() || drive->transform()->root()->gameObject() != ship) return;
        if (Missions* r = Missions::instance) r->FailMission(S::kLeftFailure);
        if (Engine* engine = MissionScript::OnPlayer<Engine>()) engine->set_State(EngineState::Offline);
        // Keeps the routine from reporting the freighter's escape as a second failure.
        StopRoutine(*run);
    });

    MissionUtils::AddWarpStage(m);
    MissionUtils::AddDockingStage(m, true);
}

}  // namespace

// Fills in the fixed data only. The stages come from BuildStages when onResetMission fires, so a
// restart goes through the same path as the first run.
std::unique_ptr<Mission> SupplyLines::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "supplylines";
    m->primaryWeaponIndex = kPrimaryWeapon;
    m->secondaryWeaponIndex = kSecondaryWeapon;
    m->forceMissionWeaponChoice = true;
    m->allowedWeapons = Mission::allowedWeaponsAfterCargo;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}
