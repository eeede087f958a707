/*
 * Builds the Valiant's escort as a chain of stages and drives the battle in the field. BuildStages
 * makes one Run per reset and shares it with the stage handlers, which record what the ship has
 * done. Arrive spawns the Valiant and starts two routines on the scene manager: Script paces the
 * waves, the hangar launches and the beam, while HealthMonitor watches the hull. The path and turn
 * handlers set flags that Script polls, so the charge can't run ahead of the ship. Killed settles
 * the objectives and stops both routines if the Valiant dies.
 */
#include "missions/campaign/FinalAssault.h"

#include <string>
#include <vector>

#include "ai/AI_Target.h"
#include "ai/EnemyBase.h"
#include "ai/EnemySpawner.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_Path.h"
#include "ai/manoeuvres/AI_TurnTo.h"
#include "flight/ActivateAndOrphan.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/SpeedEffectController.h"
#include "flight/damage/Health.h"
#include "flight/damage/IonShield.h"
#include "flight/drives/Engine.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/ChargingEffect.h"
#include "flight/weapons/Weapon.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/MissionWin.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingSlide.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/sensors/PlayerSeesMe.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Pos = EnemySpawner::SpawnPosition;
using Rot = EnemySpawner::SpawnRotation;
using Ref = SolarSystemLocation::InSystemReference;

const char* const kBrief =
    "This is it. The Valiant is prepped and we're launching soon. It will be a tight fit for a ship that big to "
    "go into an asteroid field. I'll need to protect it from flanking attacks by smaller fighters.\n\n"
    "Once it reaches the enemy station it will switch power from engines to charging the fusion beam. It will be "
    "an all out battle between us and them while the weapon charges. Then the station will be dust.";
const char* const kDebrief =
    "We've pushed the enemy out of this system. The war has a long way to go but I've earned some R&R back in the "
    "core worlds. I'll be back to the front lines before long I'm sure, but for now I just want to enjoy the "
    "feeling\u2026 we've won.";
const char* const kJuniperMap = "Juniper Map";
const char* const kFieldOnMap = "Asteroid Field XD239";
const char* const kVesperaGate = "Hyper Gate to Vespera";

// One assault, shared by the stages' handlers and the field's two routines; made with the stages.
struct Run {
    Mission* m = nullptr;
    MissionStage* field = nullptr;
    plat::Ref<Enemy> leaving;  // the Valiant leaving Brinthorn in the launch stage
    // The field's Valiant and what the beam sequence waits for.
    plat::Ref<Enemy> valiant;
    plat::Ref<ChargingEffect> chargingEffect;
    // Set by PathComplete and TurnComplete and not cleared within a run. Script waits on them in
    // this order, and either one shortens the gap between waves.
    bool valiantInPosition = false, valiantFacingBase = false;
    int fightersKilled = 0;
    bool playedValiantFriendlyFire = false, playedValiantWarning = false;
    Objective *protect = nullptr, *killAllFighters = nullptr, *warpHome = nullptr;
    plat::Ref<MissionSceneManager> clock;
    plat::RoutineHandle script, monitor;
};

void Say(const char* key, float delay) { MissionScript::QueueMission(key, delay, FinalAssault::kValiantVoice); }

// Clears the handle even when the scene manager is gone, so a second call for the same routine
// does nothing.
void Stop(Run& run, plat::RoutineHandle& h) {
    if (MissionSceneManager* msm = run.clock.get(); msm && h) msm->StopCoroutine(h);
    h = {};
}

plat::GameObject* BaseObject() {
    EnemyBase* base = EnemyBase::instance.get();
    return base ? base->gameObject() : nullptr;
}

// Looks at the base with its own up kept, so a ship that came in banked stays so.
void FaceBase(Enemy* ship) {
    plat::GameObject* base = BaseObject();
    if (!ship || !base) return;
    plat::Transform* t = ship->transform();
    t->LookAt(base->transform()->position(), t->up());
}

void Aim(Enemy* ship, plat::GameObject* target) {
    if (AI_Target* ai = ship ? ship->GetComponent<AI_Target>() : nullptr) ai->set_Target(target);
}

// Tests the flag before the first wait, so one already set costs no delay; otherwise the change is
// noticed up to about a second late. The flag is held by reference and must outlive the routine,
// which Script ensures by keeping its share of the Run.
plat::Routine WaitUntil(const bool& flag) {
    while (!flag) co_await plat::Wait::Seconds(1);
}

// Searches inactive children too and takes the first weapon with the right weaponName. If there is
// none, Script skips the shot and still deals the finishing blow.
Weapon* BeamOf(Enemy* ship) {
    if (!ship) return nullptr;
    for (Weapon* w : ship->gameObject()->GetComponentsInChildren<Weapon>(true))
        if (w->weaponName == FinalAssault::kBeamName) return w;
    return nullptr;
}

// The shared_ptr is taken by value so that the Run stays alive across the waits. Objects that can
// die meanwhile are held as Ref or fetched again after a wait; a raw pointer kept over one could
// dangle.
plat::Routine Script(std::shared_ptr<Run> self) {
    Run& run = *self;
    // Gathered once. The tag search can find the Valiant because Arrive spawns it before starting
    // this routine.
    std::vector<plat::Ref<plat::GameObject>> targets;
    if (plat::GameObject* p = PlayerSingleton::player.get().get()) targets.emplace_back(p);
    if (plat::GameObject* v = plat::GameObject::FindWithTag(FinalAssault::kValiantTag)) targets.emplace_back(v);
    std::vector<plat::Ref<plat::GameObject>> spawners;
    for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag(FinalAssault::kSpawners))
        spawners.emplace_back(go);
    if (spawners.empty())
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}'", MissionScript::Where(*run.field),
                               FinalAssault::kSpawners);
    co_await plat::Wait::Seconds(FinalAssault::kFirstWaveAt);

    // A type added here also belongs in the field stage's needs and among the fighter cases in
    // Killed, or its kills wouldn't count towards the bonus.
    constexpr EnemyType kFighterTypes[] = {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick};
    for (int wave = 0; wave < FinalAssault::kWaves; ++wave) {
        plat::GameObject* from =
            spawners.empty() ? nullptr : spawners[size_t(plat::Random::Range(0, int(spawners.size())))].get();
        if (EnemySpawner* spawner = from ? from->GetComponent<EnemySpawner>() : nullptr) {
            const EnemyType type = kFighterTypes[plat::Random::Range(0, 3)];
            for (Enemy* e : spawner->Spawn(type, Pos::onCircle, FinalAssault::kWaveRadius, Rot::forward,
                                           FinalAssault::kWaveSize, 0, true)) {
                // Drops targets destroyed since the last pick, so the draw falls only on those
                // still there; when none is left the fighter gets a null target.
                std::erase_if(targets, [](const plat::Ref<plat::GameObject>& t) { return !t.get(); });
                Aim(e, targets.empty() ? nullptr
                                       : targets[size_t(plat::Random::Range(0, int(targets.size())))].get());
            }
        }
        // Read once per wave, so an arrival doesn't shorten a wait under way. The waves normally
        // come at 45, 105 and 165 s; if the Valiant is in position at 100 s, the second still
        // comes at 105 but the third at 110.
        const bool fast = run.valiantInPosition || run.valiantFacingBase;
        co_await plat::Wait::Seconds(fast ? FinalAssault::kFastWaveEvery : FinalAssault::kWaveEvery);
    }

    // The hangar opens when the path is done and the last wave's wait is over, whichever is later:
    // at the slow pace not before 225 s.
    co_await WaitUntil(run.valiantInPosition);
    plat::GameObject* base = BaseObject();
    if (EnemySpawner* hangar = base ? base->GetComponentInChildren<EnemySpawner>(true) : nullptr) {
        // The type has to be on the spawner first, since the delayed calls carry only a method
        // name. They don't hold up Script, which goes on to wait for the turn.
        hangar->hangerSpawn = EnemyType::Heavy;
        for (float delay : FinalAssault::kLaunchDelays) hangar->Invoke("SpawnEnemyFromHanger", delay);
    }

    co_await WaitUntil(run.valiantFacingBase);
    Say("charging", 0);
    if (ChargingEffect* charge = run.chargingEffect.get()) charge->Begin();
    co_await plat::Wait::Seconds(FinalAssault::kChargeTime);

    Say("charged", 0);
    base = BaseObject();
    if (Health* h = base ? base->GetComponent<Health>() : nullptr) h->set_enabled(true);
    co_await plat::Wait::Seconds(FinalAssault::kFireAfter);

    // Fetched after the wait and used only until the next one. The ship is lined up once more
    // before the beam fires.
    Enemy* valiant = run.valiant.get();
    FaceBase(valiant);
    if (ChargingEffect* charge = run.chargingEffect.get()) charge->Off();
    // From here the Valiant cannot be lost: the base is as good as gone.
    if (Health* h = valiant ? valiant->GetComponent<Health>() : nullptr) h->set_enabled(false);
    if (Weapon* beam = BeamOf(valiant)) beam->Fire(false);
    co_await plat::Wait::Seconds(FinalAssault::kBaseGoesAfter);

    // The blow lands whether or not the beam was there to fire or reached the base.
    base = BaseObject();
    // A base that the beam has already removed isn't found and so isn't struck again. The kill
    // arrives in the Base case of Killed, which opens the way home.
    if (Health* h = base ? base->GetComponent<Health>() : nullptr)
        h->OnDamage(FinalAssault::kFinishingBlow, Team::Friend, 0);
}

// Looks at the hull once a second. It reads run.valiant when it starts, so the spawn must come
// first; it ends when the Health is gone or when Killed stops it.
plat::Routine HealthMonitor(std::shared_ptr<Run> self) {
    Run& run = *self;
    Enemy* v = run.valiant.get();
    // A Valiant without a Health (or none at all) has nothing to watch.
    plat::Ref<Health> health(v ? v->GetComponent<Health>() : nullptr);
    if (!health) {
        plat::Log::Error(MissionScript::Where(*run.field) + ": the Valiant has no Health to watch");
        co_return;
    }
    for (;;) {
        co_await plat::Wait::Seconds(1);
        const Health* h = health.get();
        if (!h) co_return;
        // The test for a positive fullHealth guards the division. The limit is strict: 500 of 1000
        // stays silent and 499 gives the warning, which a repair and a second drop don't repeat.
        if (!run.playedValiantWarning && h->fullHealth > 0 &&
            double(h->health) / double(h->fullHealth) < 0.5) {
            run.playedValiantWarning = true;
            MissionScript::QueueMission("valiant50pc", 0);
        }
    }
}

// A missing piece is skipped, in some cases with a log entry, and the rest of the setup goes on: a
// scene without a path still gets its routines and turrets.
void Arrive(const std::shared_ptr<Run>& run, MissionStage* s) {
    if (PlayerSeesMe* sensor = plat::FindObjectOfType<PlayerSeesMe>()) sensor->gameObject()->SetActive(false);
    if (IonShield* shield = plat::FindObjectOfType<IonShield>()) plat::Destroy(shield->gameObject());

    if (EnemySpawner* spawner = MissionScript::Spawner(*s, FinalAssault::kValiantSpawner)) {
        Enemy* v = spawner->SpawnOne(EnemyType::Valiant, Pos::inCircle, 0, Rot::forward, 0, false);
        run->valiant = plat::Ref<Enemy>(v);
        run->chargingEffect = plat::Ref<ChargingEffect>(v ? v->GetComponentInChildren<ChargingEffect>(true) : nullptr);
        AI_FollowPath* follower = v ? v->GetComponent<AI_FollowPath>() : nullptr;
        AI_Path* path = plat::FindObjectOfType<AI_Path>();
        if (follower && path) {
            // The path must be set before the follower is switched on. Script's second half
            // depends on the path being completed, so a missing follower or path leaves it waiting
            // after the waves.
            follower->path = plat::Ref<AI_Path>(path);
            follower->set_enabled(true);
        } else if (v) {
            plat::Log::Error(MissionScript::Where(*s) +
                             (path ? ": the Valiant has no AI_FollowPath" : ": no AI_Path in the scene"));
        }
    }
    Say("start", 2);

    if (MissionSceneManager* msm = s->sceneManager.get()) {
        run->clock = plat::Ref<MissionSceneManager>(msm);
        run->script = msm->StartCoroutine([run]() { return Script(run); });
        run->monitor = msm->StartCoroutine([run]() { return HealthMonitor(run); });
    } else {
        plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager for the assault");
    }
    if (auto* turrets = MissionScript::SceneComponent<ActivateAndOrphan>(*s, FinalAssault::kTurrets,
                                                                         "ActivateAndOrphan"))
        turrets->DoIt();
    // The fight round the base is flown slow: the speed streaks go for the rest of the stage.
    if (plat::GameObject* ship = PlayerSingleton::player.get().get())
        if (auto* effects = ship->GetComponentInChildren<SpeedEffectController>(true)) effects->NeedMotes(false);
}

// Starts the turn towards the base and marks the arrival. The flag is set even without an
// AI_TurnTo, so the hangar launches go ahead, but the charge still waits for TurnComplete.
void PathComplete(Run& run) {
    Enemy* v = run.valiant.get();
    AI_TurnTo* turn = v ? v->GetComponent<AI_TurnTo>() : nullptr;
    if (turn) {
        turn->set_Target(BaseObject());
        turn->set_enabled(true);
    }
    Say("turning", 0);
    run.valiantInPosition = true;
}

// Pins the ship for the shot: engine off, body kinematic so that physics no longer moves it, then
// an exact look at the base to take out what the turn left over. The flag comes last, when the
// ship is already lined up.
void TurnComplete(Run& run) {
    Enemy* v = run.valiant.get();
    if (v) {
        if (Engine* e = v->GetComponent<Engine>()) e->set_State(EngineState::Offline);
        if (plat::Rigidbody* body = v->GetComponent<plat::Rigidbody>()) body->set_isKinematic(true);
        FaceBase(v);
    }
    run.valiantFacingBase = true;
}

// Decides by the type of the dead ship alone. Who made the kill plays no part, so a fighter downed
// by the Valiant counts like one downed by the player.
void Killed(Run& run, Enemy* dead) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
        case EnemyType::Quick:
            // Compares the count before the increment: the eleventh kill finds 10 and pays the
            // bonus, a twelfth would find 11 and pay nothing. Kills made after the base has fallen
            // still count.
            if (run.fightersKilled++ == FinalAssault::kFighters - 1) {
                run.m->AddScore(FinalAssault::kFightersLine, FinalAssault::kFighterPoints);
                run.killAllFighters->set_State(O::Complete);
            }
            break;
        case EnemyType::Valiant:
            // Left running, Script would go on to the finishing blow, and the base's death would
            // then complete the objective that has just failed.
            Stop(run, run.script);
            Stop(run, run.monitor);
            run.protect->set_State(O::Failed);
            if (Missions* r = Missions::instance) r->FailMission(FinalAssault::kFailure);
            break;
        case EnemyType::Base:
            Say("won", 2);
            for (WarpRadarBlip* blip : plat::FindObjectsOfType<WarpRadarBlip>(true))
                blip->SetSpecificPosition(FinalAssault::kWarpHome);
            // Opened before protect completes, so there is no moment when the one is done and the
            // other still pending.
            run.warpHome->set_State(O::InProgress);
            run.protect->set_State(O::Complete);
            Say(run.fightersKilled == FinalAssault::kFighters ? "patrols" : "remainingfighters", 3);
            break;
        default:
            break;
    }
}

void AddBriefing(Mission* m) {
    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    BriefingSlide* field = briefing->CreateSlide(1);
    field->location.mapName = kJuniperMap;
    field->location.hardCodedLocationName = kFieldOnMap;
    field->location.showPlayerLocation = true;
    BriefingSlide* route = briefing->CreateSlide(2);
    route->location.mapName = kJuniperMap;
    route->route = {Ref(kFieldOnMap), Ref(kVesperaGate)};
    BriefingSlide* back = briefing->CreateSlide(3);
    back->location.mapName = kJuniperMap;
    back->location.hardCodedLocationName = kFieldOnMap;
    back->location.showPlayerLocation = true;
    back->hideRoute = true;
    briefing->needs.Map(kJuniperMap);
    for (const char* key : {"briefing1", "briefing2", "briefing3"})
        briefing->needs.Chatter(ChatterCategory::Mission, key);
}

// Runs on each mission reset. The stages and the Run are replaced together, so counts, flags and
// played lines start afresh and the Run's plain pointers match the stages just built.
void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();
    run->m = m;

    AddBriefing(m);

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to asteroid field XD239", true, O::InProgress,
                                     FinalAssault::kToField);
    undock->needs.SpawnerWith(FinalAssault::kParking, {EnemyType::Valiant}).Object(FinalAssault::kToField);
    // After the undocking and blip handlers.
    undock->onStart.AddPermanent([run](MissionStage* s) {
        EnemySpawner* parking = MissionScript::Spawner(*s, FinalAssault::kParking);
        Enemy* v = parking ? parking->SpawnOne(EnemyType::Valiant, Pos::inCircle, 0, Rot::forward, 0, false) : nullptr;
        run->leaving = plat::Ref<Enemy>(v);
        Aim(v, MissionScript::SceneObject(*s, FinalAssault::kToField));
        if (MissionSceneManager* msm = s->sceneManager.get()) msm->AddTimedEvent(FinalAssault::kLeaveWarpOut, 0);
    });
    // The event number is ignored, so any timed event of this stage sends the ship off. A Valiant
    // already gone is skipped, and one without a WarpDrive is destroyed, so it leaves either way.
    undock->onTimedEvent.AddPermanent([run](MissionStage*, int) {
        Enemy* v = run->leaving.get();
        if (!v) return;
        if (WarpDrive* drive = v->GetComponent<WarpDrive>())
            drive->WarpOut(WarpDrive::WarpOutAction::Destroy);
        else
            plat::Destroy(v->gameObject());
    });

    MissionUtils::AddWarpStage(m);

    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Space, FinalAssault::kField);
    run->field = field;
    run->protect = MissionScript::AddObjective(field, "Protect the Valiant", true, O::InProgress);
    run->killAllFighters = MissionScript::AddObjective(field, "Destroy the enemy fighters", false, O::InProgress);
    run->warpHome = MissionUtils::AddWarpToObjective(field, "Warp back to Brinthorn", true, O::Pending, "");
    field->needs.SpawnerWith(FinalAssault::kValiantSpawner, {EnemyType::Valiant})
        .Object(FinalAssault::kTurrets)
        .Tag(FinalAssault::kSpawners)
        .SpawnerWith(FinalAssault::kSpawners, {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick})
        .WarpDestination(FinalAssault::kWarpHome);
    for (const char* key : {"start", "turning", "charging", "charged", "won", "patrols", "remainingfighters",
                            "damageValiant", "valiant50pc"})
        field->needs.Chatter(ChatterCategory::Mission, key);
    // After the blip placement.
    field->onStart.AddPermanent([run](MissionStage* s) { Arrive(run, s); });
    // Neither this handler nor the next looks at which ship reports, so any path completed in the
    // field counts as the Valiant's. Giving another ship a path here would call for a check.
    field->onAiPathComplete.AddPermanent([run](AI_FollowPath*) { PathComplete(*run); });
    field->onAiTurnComplete.AddPermanent([run](AI_TurnTo*) { TurnComplete(*run); });
    field->onEnemyKilled.AddPermanent([run](Enemy* dead, Team) { Killed(*run, dead); });
    field->onFriendDamaged.AddPermanent([run](Enemy* hit) {
        if (!hit || hit != run->valiant.get() || run->playedValiantFriendlyFire) return;
        run->playedValiantFriendlyFire = true;
        MissionScript::QueueMission("damageValiant", 0);
    });

    MissionUtils::AddWarpStage(m);

    MissionStage* dock = MissionUtils::AddDockingStage(m, true);
    dock->needs.Chatter(ChatterCategory::Mission, "home");
    // After the builder's dock handler, which completes the objective and adds the standard lines.
    dock->onDock.AddPermanent([](MissionStage*) {
        // This is a static of MissionWin, not part of the mission, so it is set at docking and not
        // while the stages are built.
        MissionWin::additonalStartDelay = FinalAssault::kWinDialogDelay;
        MissionScript::QueueMission("home", 2);
    });
}

}  // namespace

// Adds no stages itself: BuildStages does that when onResetMission is raised, so the stages can't
// be relied on before the first reset.
std::unique_ptr<Mission> FinalAssault::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "finalassault";
    m->primaryWeaponIndex = kPrimaryWeapon;
    m->allowedWeapons = Mission::allowedWeaponsAfterCargo;
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}
