/*
 * Builds the mission as one final stage whose handlers and two coroutines share a single Run, made
 * anew at each reset. At the stage's start the station's health is switched on, the Valiant is
 * spawned, and then one routine sends the waves while the other watches both friends' health.
 * Kills, friendly hits, timers and the hangar exit arrive as stage events that update the Run's
 * flags and counters. Those decide the loss, or the win that opens docking, where the score is
 * added. The friends must be stored in the Run before the routines start, because the health
 * routine looks them up only once.
 */
#include "missions/campaign/Incoming.h"

#include <vector>

#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/Missions.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

using O = Objective::OState;
using Pos = EnemySpawner::SpawnPosition;
using Rot = EnemySpawner::SpawnRotation;

const char* const kBrief =
    "An enemy attack squadron just warped in! I need to get out there and defend the station and the "
    "Valiant.";
const char* const kDebrief =
    "We've fought them off, hopefully casualties on Brinthorn and the Valiant will be light.";

// One defence, shared by the stage's handlers and its two routines; made with the stage.
struct Run {
    // Plain pointers back to the mission and stage: the stage's handlers hold this Run, so owning
    // the stage from here would make a cycle.
    Mission* m = nullptr;
    MissionStage* stage = nullptr;
    Incoming::Waves waves;
    plat::Ref<Enemy> valiant, brinthorn;
    // Each flag lets its line play once. The two warning flags also decide the score in Docked:
    // once set, that friend's bonus is gone.
    bool playedValiantWarning = false, playedBrinthornWarning = false;
    bool playedValiantFriendlyFire = false, playedBrinthornFriendlyFire = false;
    bool leftDock = false;
    // Either ends the fight for good: the win opens docking once, and a loss after it (or a
    // second loss) neither fails twice nor opens docking.
    bool won = false, failed = false;
    // Compared for equality with the totals in waves, so each objective completes exactly on the
    // last kill of its kind.
    int enemyKillCount = 0, bomberKillCount = 0;
    Objective *protectBase = nullptr, *protectValiant = nullptr, *killAllBombers = nullptr,
              *killAll = nullptr, *dock = nullptr;
    plat::Ref<MissionSceneManager> clock;
    plat::RoutineHandle script, monitor;
};

// The handle is cleared even when the scene manager is already gone, so calling this again does
// nothing.
void Stop(Run& run, plat::RoutineHandle& h) {
    if (MissionSceneManager* msm = run.clock.get(); msm && h) msm->StopCoroutine(h);
    h = {};
}

void Fail(Run& run, Objective* objective, const char* reason) {
    // A loss after the waves are down still fails, but only once.
    if (run.failed) return;
    // Set before the calls below, so an event they might raise finds the mission already failed
    // and cannot fail it again.
    run.failed = true;
    // No further waves come after a loss; ships already spawned stay.
    Stop(run, run.script);
    objective->set_State(O::Failed);
    if (Missions* r = Missions::instance) r->FailMission(reason);
}

// A missing ship or one without AI_Target is skipped, so spawn results can be passed in unchecked.
// A null target is still handed on to the AI.
void Aim(Enemy* ship, plat::GameObject* target) {
    if (AI_Target* ai = ship ? ship->GetComponent<AI_Target>() : nullptr) ai->set_Target(target);
}

// Sends the first wave at once and the rest 35 s apart: four waves start at 0, 35, 70 and 105 s.
// The shared pointer is taken by value so that the coroutine's own frame keeps the Run alive
// across its waits.
plat::Routine Script(std::shared_ptr<Run> self) {
    Run& run = *self;
    // What a fighter may be sent against: the player, the station and the Valiant, as far as each
    // exists now. Bombers don't draw from this list.
    std::vector<plat::Ref<plat::GameObject>> targets;
    if (plat::GameObject* p = PlayerSingleton::player.get().get()) targets.emplace_back(p);
    plat::Ref<plat::GameObject> base(plat::GameObject::FindWithTag(Incoming::kAlliedBase));
    if (base) targets.push_back(base);
    if (plat::GameObject* v = plat::GameObject::FindWithTag(Incoming::kValiantTag)) targets.emplace_back(v);
    std::vector<plat::Ref<EnemySpawner>> spawners;
    for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag(Incoming::kSpawners))
        if (EnemySpawner* s = go->GetComponent<EnemySpawner>()) spawners.emplace_back(s);
    // Checked before the loop, since the random pick below needs at least one entry.
    if (spawners.empty()) {
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}' with an EnemySpawner",
                               MissionScript::Where(*run.stage), Incoming::kSpawners);
        co_return;
    }
    for (int i = 0; i < run.waves.enemyWaves; ++i) {
        // A new random pick for each wave, so successive waves can come from different directions
        // or from the same one.
        EnemySpawner* from = spawners[size_t(plat::Random::Range(0, int(spawners.size())))].get();
        if (from) {
            // Two fighters of one type on a circle of 800: wave 0 brings Light, 1 Heavy, 2 Quick
            // and 3 Light again. The 2 here must agree with the two per wave counted in Waves, or
            // the fighters' objective would not complete on the last kill.
            for (Enemy* e : from->Spawn(Incoming::FighterOfWave(i), Pos::onCircle, Incoming::kFighterRadius,
                                        Rot::forward, 2, 0, true)) {
                // Targets can be destroyed between waves, so dead references are dropped before
                // each pick. The draw then falls only on what still exists, and an empty list
                // gives no target.
                std::erase_if(targets, [](const plat::Ref<plat::GameObject>& t) { return !t.get(); });
                Aim(e, targets.empty() ? nullptr
                                       : targets[size_t(plat::Random::Range(0, int(targets.size())))].get());
            }
            // The wave's one bomber goes for the station; the reference yields null if the station
            // was not found or is gone.
            Aim(from->SpawnOne(EnemyType::Bomber, Pos::inCircle, Incoming::kBomberRadius, Rot::forward, 0,
                               true),
                base.get());
        }
        co_await plat::Wait::Seconds(Incoming::kWaveEvery);
    }
}

// True strictly under half: 49 of 100 counts, 50 of 100 does not. A missing Health or a full
// health of zero gives false, which also avoids dividing by zero. The casts keep the fraction
// should the fields be integers.
bool Below(const Health* h) {
    return h && h->fullHealth > 0 && double(h->health) / double(h->fullHealth) < 0.5;
}

// Looks at both friends once a second and has no end of its own; it runs until stopped from
// outside. A friend that is missing or destroyed reads as not below half, so it raises no warning.
plat::Routine HealthMonitor(std::shared_ptr<Run> self) {
    Run& run = *self;
    Enemy* v = run.valiant.get();
    Enemy* b = run.brinthorn.get();
    plat::Ref<Health> valiant(v ? v->GetComponent<Health>() : nullptr);
    plat::Ref<Health> station(b ? b->GetComponent<Health>() : nullptr);
    co_await plat::Wait::Seconds(1);
    for (;;) {
        if (!run.playedValiantWarning && Below(valiant.get())) {
            // Never reset, so health that recovers later neither replays the line nor brings back
            // the bonus.
            run.playedValiantWarning = true;
            MissionScript::QueueMission("valiant50pc", 0);
        }
        if (!run.playedBrinthornWarning && Below(station.get())) {
            run.playedBrinthornWarning = true;
            MissionScript::QueueMission("base50pc", 0);
        }
        co_await plat::Wait::Seconds(1);
    }
}

void Start(const std::shared_ptr<Run>& run, MissionStage* s) {
    Hanger* hangar = plat::FindObjectOfType<Hanger>();
    Health* station = hangar ? hangar->GetComponentInParent<Health>(true) : nullptr;
    if (station) {
        // The Health may be switched off in the scene; the station needs it running for this
        // fight.
        station->set_enabled(true);
        run->brinthorn = plat::Ref<Enemy>(station->GetComponent<Enemy>());
    } else {
        plat::Log::Error(MissionScript::Where(*s) + ": no station Health on or above the hangar");
    }
    if (EnemySpawner* parking = MissionScript::Spawner(*s, Incoming::kParking)) {
        // A radius of 0 leaves no spread, so the ship appears at the parking spawner itself.
        Enemy* v = parking->SpawnOne(EnemyType::Valiant, Pos::inCircle, 0, Rot::forward, 0, false);
        if (v) {
            // Engine off and body kinematic: the Valiant stays parked, and neither forces nor
            // collisions push it away.
            if (Engine* e = v->GetComponent<Engine>()) e->set_State(EngineState::Offline);
            if (plat::Rigidbody* body = v->GetComponent<plat::Rigidbody>()) body->set_isKinematic(true);
        }
        run->valiant = plat::Ref<Enemy>(v);
    }
    MissionScript::QueueMission("incoming", 1);
    MissionScript::QueueMission("incoming2", 5);
    MissionScript::QueueMission("incoming3", 9);
    MissionSceneManager* msm = s->sceneManager.get();
    // Without a manager there are no waves, no health watch and no timers, though the Valiant is
    // already in place.
    if (!msm) {
        plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager for the waves");
        return;
    }
    run->clock = plat::Ref<MissionSceneManager>(msm);
    run->script = msm->StartCoroutine([run]() { return Script(run); });
    run->monitor = msm->StartCoroutine([run]() { return HealthMonitor(run); });
    // The nudge comes at 45 s and the failure at 60 s. Neither event is cancelled when the player
    // leaves; Timed ignores them instead.
    msm->AddTimedEvent(Incoming::kNudgeAfter, Incoming::kNudgeEvent);
    msm->AddTimedEvent(Incoming::kHidAfter, Incoming::kHidEvent);
}

// Only the player leaving counts: an enemy crossing the mouth would otherwise disarm the hiding
// check and shut the doors, perhaps with the player still inside.
void LeftHangar(Run& run, Enemy* who, LocationTrigger* trigger) {
    if (!trigger || trigger->id != Incoming::kExitTrigger || run.leftDock) return;
    plat::GameObject* player = PlayerSingleton::player.get().get();
    // The component that crossed may sit on a child of the ship, so its root object is compared
    // with the player.
    if (!who || !player || who->transform()->root()->gameObject() != player) return;
    run.leftDock = true;
    // Several hangars may have doors; just the first set belonging to hangar 1 is closed, a second
    // after the exit.
    for (HangerDoors* doors : plat::FindObjectsOfType<HangerDoors>()) {
        Hanger* h = doors->GetComponentInParent<Hanger>(true);
        if (!h || h->id != Incoming::kHangar) continue;
        doors->Invoke("CloseDoors", Incoming::kCloseDoorsAfter);
        break;
    }
    plat::Destroy(trigger->gameObject());
}

// Both events matter only while the player is still docked and the mission is not lost.
void Timed(Run& run, int id) {
    if (run.leftDock || run.failed) return;
    if (id == Incoming::kHidEvent) {
        Stop(run, run.monitor);
        // The Valiant's objective, not the station's: as the mission has it.
        Fail(run, run.protectValiant, Incoming::kHidFailure);
    } else if (id == Incoming::kNudgeEvent) {
        MissionScript::QueueMission("getoutthere", 0);
    }
}

void FriendDamaged(Run& run, Enemy* hit) {
    if (!hit) return;
    // The Valiant is recognised as the very ship spawned in Start, the station by its type.
    if (hit == run.valiant.get() && !run.playedValiantFriendlyFire) {
        run.playedValiantFriendlyFire = true;
        MissionScript::QueueMission("damageValiant", 0);
    } else if (hit->enemyType == EnemyType::Brinthorn && !run.playedBrinthornFriendlyFire) {
        run.playedBrinthornFriendlyFire = true;
        MissionScript::QueueMission("damageBase", 0);
    }
}

void Killed(Run& run, Enemy* dead) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
        case EnemyType::Quick:
            // Light, Heavy and Quick share one count. At difficulty index 0 there are two waves,
            // so the fourth fighter completes this and the second bomber completes the other.
            if (++run.enemyKillCount == run.waves.enemyCount) run.killAll->set_State(O::Complete);
            break;
        case EnemyType::Bomber:
            if (++run.bomberKillCount == run.waves.bomberCount) run.killAllBombers->set_State(O::Complete);
            break;
        case EnemyType::Valiant:
            Fail(run, run.protectValiant, Incoming::kValiantFailure);
            break;
        case EnemyType::Brinthorn:
            Fail(run, run.protectBase, Incoming::kBaseFailure);
            break;
        default:
            break;
    }
    // Tested after each death, so the two objectives may complete in either order.
    if (run.won || run.failed || run.killAllBombers->State() != O::Complete ||
        run.killAll->State() != O::Complete)
        return;
    run.won = true;
    MissionScript::QueueMission("won", 2);
    run.dock->set_State(O::InProgress);
    MissionUtils::DockSequence(run.m, false);
}

void Docked(Run& run) {
    run.dock->set_State(O::Complete);
    // 50 points for each friend that never triggered its half-health warning, so 100 at best.
    if (!run.playedBrinthornWarning) run.m->AddScore(Incoming::kBaseLine, Incoming::kProtectedPoints);
    if (!run.playedValiantWarning) run.m->AddScore(Incoming::kValiantLine, Incoming::kProtectedPoints);
    run.m->AddStandardScores();
}

// Runs at each reset. Old stages go first, and the fresh Run starts with zero counts and the waves
// of the current difficulty.
void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    run->m = m;
    run->waves = Incoming::WavesFor(Config::difficultyIndex);

    MissionStage* s = MissionUtils::AddUndockingStage(m, true, false);
    s->isFinalStage = true;
    run->stage = s;
    run->protectBase = MissionScript::AddObjective(s, "Protect station Brinthorn", true, O::InProgress);
    run->protectValiant = MissionScript::AddObjective(s, "Protect the Valiant", true, O::InProgress);
    run->killAllBombers = MissionScript::AddObjective(s, "Destroy the enemy bombers", true, O::InProgress);
    run->killAll = MissionScript::AddObjective(s, "Destroy the enemy fighters", false, O::InProgress);
    run->dock = MissionScript::AddObjective(s, "Fly into the station's hanger to dock", true, O::Hidden);
    // Declares what the handlers look up later; a tag, spawner or chatter key changed there must
    // change here too.
    s->needs.SpawnerWith(Incoming::kParking, {EnemyType::Valiant})
        .Tag(Incoming::kAlliedBase)
        .Tag(Incoming::kSpawners)
        .SpawnerWith(Incoming::kSpawners,
                     {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick, EnemyType::Bomber})
        .Hangar(Incoming::kHangar)
        .Object(Incoming::kDefence);
    for (const char* key : {"incoming", "incoming2", "incoming3", "getoutthere", "damageValiant",
                            "damageBase", "valiant50pc", "base50pc", "won"})
        s->needs.Chatter(ChatterCategory::Mission, key);
    // As the stage starts, before the ships' guns (later in the scene) look for the pool.
    s->onStart.AddPermanent([](MissionStage* st) {
        plat::GameObject* holder = MissionScript::SceneObject(*st, Incoming::kDefence);
        plat::Transform* services = holder ? holder->transform()->Find(Incoming::kFightServices) : nullptr;
        if (services)
            services->gameObject()->SetActive(true);
        else if (holder)
            plat::Log::Error(MissionScript::Where(*st) + ": no '" + Incoming::kFightServices + "' under '" +
                             Incoming::kDefence + "'");
    });
    // After the undocking handler, which opens the doors.
    s->onStart.AddPermanent([run](MissionStage* st) { Start(run, st); });
    s->onLocationTrigger.AddPermanent([run](Enemy* who, LocationTrigger* t) { LeftHangar(*run, who, t); });
    s->onTimedEvent.AddPermanent([run](MissionStage*, int id) { Timed(*run, id); });
    s->onFriendDamaged.AddPermanent([run](Enemy* hit) { FriendDamaged(*run, hit); });
    s->onEnemyKilled.AddPermanent([run](Enemy* dead, Team) { Killed(*run, dead); });
    s->onDock.AddPermanent([run](MissionStage*) { Docked(*run); });
}

}  // namespace

std::unique_ptr<Mission> Incoming::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "incoming";
    m->primaryWeaponIndex = kPrimaryWeapon;
    m->allowedWeapons = Mission::allowedWeaponsAfterCargo;
    // No stages exist until the reset event calls BuildStages.
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}
