/*
 * Builds the harvester's escort as a chain of stages whose handlers share one Run, made afresh at
 * each reset. In the field the start handler spawns the harvester and then starts three
 * independent routines: one puts it on its path and rolls it towards crystals, one watches its
 * hull, one sends fighter patrols. Killed counts fighters and crystals, and fails the mission when
 * the player destroys too many crystals or the harvester is lost. The end of the harvester's path,
 * not the defeat of the fighters, opens the way home.
 */
#include "missions/campaign/Harvesting.h"

#include <vector>

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_Path.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/drives/WarpDrive.h"
#include "missions/Mission.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "missions/Missions.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {

using O = Objective::OState;
using PSL = PlayerStartLocation;
using Pos = EnemySpawner::SpawnPosition;
using Rot = EnemySpawner::SpawnRotation;

const char* const kBrief =
    "As a result of this newly discovered threat, Command has authorised a harvesting mission to the ice field "
    "to gather the volatile chemicals there. These can be used to supply us pilots with better weapons, so we "
    "have a strong incentive to protect the harvester.\n\n"
    "The harvester will pass through the field while its nanites collect the useful chemicals from the crystal "
    "formations. This leaves the crystals largely intact so they will grow and gather more volatile chemicals "
    "for us to harvest later.";
const char* const kDebrief =
    "The volatile chemicals are safely stored in Brinthorn. Now we can see what the manufacturing division can "
    "make with them.";
const char* const kJuniperMap = "Juniper Map";
const char* const kFightersLine = "Destroyed all of the enemy fighters";
const char* const kHarvestLine = "Harvested all the required volatile crystals";

// What one run has seen, made afresh with the stages.
struct Run {
    plat::Ref<Enemy> launched;   // the harvester leaving the station at the undocking
    plat::Ref<Enemy> harvester;  // the field's
    Objective* warp = nullptr;
    Objective* killFighters = nullptr;
    Objective* protect = nullptr;
    int fightersKilled = 0;
    // The two counts are kept apart because only the player's kills can fail the mission, while
    // either kind costs the harvest bonus.
    int volatilesKilledByPlayer = 0;
    int volatilesKilledByOther = 0;
    bool playedFriendlyFireChatter = false;
    bool playedEndChatter = false;
};

// A harvester from the scene object's spawner, where it stands and as it faces.
Enemy* SpawnHarvester(const MissionStage& s, const char* at) {
    EnemySpawner* spawner = MissionScript::Spawner(s, at);
    return spawner ? spawner->SpawnOne(EnemyType::Harvester, Pos::inCircle, 0, Rot::forward, 0, false) : nullptr;
}

void SetTarget(Enemy* ship, const MissionStage& s, const char* name) {
    AI_Target* ai = ship ? ship->GetComponent<AI_Target>() : nullptr;
    if (ai) ai->set_Target(MissionScript::SceneObject(s, name));
}

// Sends the ship off by warp, or removes it at once when it has no WarpDrive, so that it doesn't
// stay in the scene. A null ship falls through both tests, so callers needn't check for a
// harvester already lost.
void WarpAway(Enemy* ship) {
    if (WarpDrive* drive = ship ? ship->GetComponent<WarpDrive>() : nullptr)
        drive->WarpOut(WarpDrive::WarpOutAction::Destroy);
    else if (ship)
        plat::Destroy(ship->gameObject());
}

// On its path, then its belly to the nearest crystal still there every few seconds.
plat::Routine Script(std::shared_ptr<Run> run, MissionStage* s) {
    MissionScript::RemoveAll(EnemyType::MiningDrone);
    // A missing follower or path is logged, and the radio line and the rolling still go on. The
    // way home depends on the path's end, though, so without these the stage has no route to its
    // warp objective.
    if (Enemy* h = run->harvester.get()) {
        AI_FollowPath* follower = h->GetComponent<AI_FollowPath>();
        AI_Path* path = plat::FindObjectOfType<AI_Path>();
        if (!follower || !path) {
            plat::Log::Error(MissionScript::Where(*s) + (path ? ": the harvester has no AI_FollowPath"
                                                            : ": no AI_Path in the scene"));
        } else {
            follower->path = plat::Ref<AI_Path>(path);
            follower->set_enabled(true);
        }
    }
    co_await plat::Wait::Seconds(1);
    MissionScript::QueueMission("mining", 0);
    // Collected once as Refs, which turn null when their crystal is destroyed, so the scene isn't
    // searched again each round.
    std::vector<plat::Ref<plat::GameObject>> crystals;
    for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag(Harvesting::kCrystalTag))
        crystals.emplace_back(go);
    co_await plat::Wait::Seconds(Harvesting::kRollPeriod);
    for (;;) {
        // Fetched anew each round because a wait lies between. The routine ends by itself once the
        // harvester has warped out or been destroyed, which is why no handle is kept to stop it.
        Enemy* h = run->harvester.get();
        if (!h) co_return;
        plat::GameObject* nearest = MyUtils::GetNearest(crystals, h->transform()->position());
        if (AI_Steering* steering = h->GetComponent<AI_Steering>())
            steering->rollBellyTowards = plat::Ref<plat::Transform>(nearest ? nearest->transform() : nullptr);
        co_await plat::Wait::Seconds(Harvesting::kRollPeriod);
    }
}

// The radio warns at half and at a quarter of the hull; one check may give both.
plat::Routine HealthMonitor(std::shared_ptr<Run> run) {
    // The harvester is looked up after one second and its hull first checked after two. If it has
    // no Health, the routine ends at that first check.
    co_await plat::Wait::Seconds(1);
    Enemy* h = run->harvester.get();
    plat::Ref<Health> health(h ? h->GetComponent<Health>() : nullptr);
    bool half = false, quarter = false;
    co_await plat::Wait::Seconds(1);
    for (;;) {
        const Health* hp = health.get();
        if (!hp) co_return;
        // A fullHealth of zero counts as an empty hull, which avoids the division. A fall from 600
        // to 240 of 1000 between two checks gives 0.24 and queues both lines, half first; the
        // flags keep either from being repeated after a repair.
        const double ratio = hp->fullHealth > 0 ? double(hp->health) / double(hp->fullHealth) : 0;
        if (ratio < 0.5 && !half) {
            half = true;
            MissionScript::QueueMission("harvester50pc", 0);
        }
        if (ratio < 0.25 && !quarter) {
            quarter = true;
            MissionScript::QueueMission("harvester25pc", 0);
        }
        co_await plat::Wait::Seconds(1);
    }
}

// Sends a fixed number of patrols with a gap after each. It doesn't look at the harvester, so
// while the routine runs, patrols still due come even after the ship has left.
plat::Routine EnemyPatrols(std::shared_ptr<Run> run, MissionStage* s) {
    co_await plat::Wait::Seconds(Harvesting::kFirstPatrol);
    // The line is delayed by 3 s but the first patrol spawns in this same step, so the fighters
    // are out before the warning is heard.
    MissionScript::QueueMission("fighters", 3);
    run->killFighters->set_State(O::InProgress);
    for (int i = 0; i < Harvesting::kPatrols; ++i) {
        Harvesting::SpawnPatrol(*s);
        co_await plat::Wait::Seconds(Harvesting::kPatrolGap);
    }
}

void Killed(Mission* m, Run& run, Enemy* dead, Team by) {
    if (!dead) return;
    switch (dead->enemyType) {
        case EnemyType::Light:
        case EnemyType::Heavy:
            // Tests the count before adding, so the bonus falls on kill number kFighters and only
            // once. A patrol is one light and one heavy fighter, so kFighters has to fit two per
            // patrol if either number changes.
            if (run.fightersKilled++ == Harvesting::kFighters - 1) {
                m->AddScore(kFightersLine, Harvesting::kFighterPoints);
                run.killFighters->set_State(O::Complete);
            }
            break;
        case EnemyType::VolatileResource:
            if (by != Team::Player) {
                ++run.volatilesKilledByOther;
                break;
            }
            // The player's first crystal brings a warning and number kCrystalsToFail ends the
            // mission. Both tests are for equality, so neither repeats, and crystals destroyed in
            // between pass without a word.
            if (++run.volatilesKilledByPlayer == 1) MissionScript::QueueMission("volatileKilledByPlayer", 0);
            if (run.volatilesKilledByPlayer == Harvesting::kCrystalsToFail && Missions::instance)
                Missions::instance->FailMission(Harvesting::kCrystalsLost);
            break;
        case EnemyType::Harvester:
            // Only while it is being protected: once its run is done it is leaving, not lost.
            if (run.protect->State() != O::InProgress) break;
            run.protect->set_State(O::Failed);
            if (Missions::instance) Missions::instance->FailMission(Harvesting::kHarvesterLost);
            break;
        default:
            break;
    }
}

void AddBriefing(Mission* m) {
    MissionStage* briefing = MissionUtils::AddBriefingStage(m);
    briefing->needs.Map(kJuniperMap);
    for (int line : {1, 4}) {
        BriefingSlide* map = briefing->CreateSlide(line);
        map->location.mapName = kJuniperMap;
        map->location.hardCodedLocationName = Harvesting::kField;
        map->location.showPlayerLocation = true;
    }
    briefing->CreateImageSlide(2)->resourceName = "Volatile crystals";
    briefing->CreateImageSlide(3)->resourceName = "Harvester";
    for (int n = 1; n <= 4; ++n) briefing->needs.Chatter(ChatterCategory::Mission, "briefing" + std::to_string(n));
}

// Handlers are permanent additions to the stages made here, so clearing the old stages first keeps
// a reset from leaving two sets at work. The new Run starts all counts and played lines from
// nothing.
void BuildStages(Mission* m) {
    m->stages.clear();
    auto run = std::make_shared<Run>();

    AddBriefing(m);

    MissionStage* undock = MissionUtils::AddUndockingStage(m, true, true);
    MissionUtils::AddWarpToObjective(undock, "Warp to the ice field", true, O::InProgress, Harvesting::kToField);
    undock->needs.SpawnerWith(Harvesting::kParking, {EnemyType::Harvester})
        .Object(Harvesting::kToField)
        .Chatter(ChatterCategory::Mission, "headingOut");
    undock->onStart.AddPermanent([run](MissionStage* s) {
        Enemy* h = SpawnHarvester(*s, Harvesting::kParking);
        run->launched = plat::Ref<Enemy>(h);
        SetTarget(h, *s, Harvesting::kToField);
        MissionScript::QueueMission("headingOut", 8);
        if (MissionSceneManager* msm = s->sceneManager.get()) msm->AddTimedEvent(Harvesting::kLaunchWarpOut, 0);
    });
    undock->onTimedEvent.AddPermanent([run](MissionStage*, int) { WarpAway(run->launched.get()); });

    MissionUtils::AddWarpStage(m);

    MissionStage* field = MissionScript::AddStage(m, PSL::Warp, PSL::Space, Harvesting::kField);
    // The objectives start in different states: the way home waits for the path's end, the
    // fighters stay hidden until the first patrol, and protection is in progress at once, which is
    // the state Killed requires before it fails the mission.
    run->warp = MissionUtils::AddWarpToObjective(field, "Warp back to the station", true, O::Pending,
                                                 Harvesting::kWarpHome);
    run->killFighters = MissionScript::AddObjective(field, "Destroy the enemy fighters", false, O::Hidden);
    run->protect = MissionScript::AddObjective(field, "Protect the harvester", true, O::InProgress);
    field->needs.SpawnerWith(Harvesting::kHarvesterSpawner, {EnemyType::Harvester})
        .Object(Harvesting::kWarpHome)
        .Tag(Harvesting::kCrystalTag)
        .Tag(Harvesting::kSpawnerTag)
        .SpawnerWith(Harvesting::kSpawnerTag, {EnemyType::Light, EnemyType::Heavy});
    for (const char* key : {"mining", "fighters", "friendlyfire", "volatileKilledByPlayer", "harvester50pc",
                            "harvester25pc", "headingHome"})
        field->needs.Chatter(ChatterCategory::Mission, key);
    // After the warp objective's handler, which places the blip.
    field->onStart.AddPermanent([run](MissionStage* s) {
        // Stored before the routines start, since they read run->harvester and aren't handed the
        // ship.
        run->harvester = plat::Ref<Enemy>(SpawnHarvester(*s, Harvesting::kHarvesterSpawner));
        MissionSceneManager* msm = s->sceneManager.get();
        if (!msm) {
            plat::Log::Error(MissionScript::Where(*s) + ": no mission scene manager to run the harvest");
            return;
        }
        msm->StartCoroutine([run, s]() { return Script(run, s); });
        msm->StartCoroutine([run]() { return HealthMonitor(run); });
        msm->StartCoroutine([run, s]() { return EnemyPatrols(run, s); });
    });
    // Only the harvester's complaint: the crystals are friends too, and have their own line.
    field->onFriendDamaged.AddPermanent([run](Enemy* hit) {
        if (run->playedFriendlyFireChatter || !hit || hit->enemyType != EnemyType::Harvester) return;
        run->playedFriendlyFireChatter = true;
        MissionScript::QueueMission("friendlyfire", 0);
    });
    field->onEnemyKilled.AddPermanent([m, run](Enemy* dead, Team by) { Killed(m, *run, dead, by); });
    field->onAiPathTravelled.AddPermanent([run](AI_FollowPath* f) {
        // The value is tested as a fraction, not out of 100: 0.98 stays silent and 0.995 plays the
        // line. The flag stops further reports beyond that point from queuing it again.
        if (run->playedEndChatter || !f || f->percentCompleted <= 0.99f) return;
        run->playedEndChatter = true;
        MissionScript::QueueMission("headingHome", 0);
    });
    // The harvester gets its target before WarpAway, which may destroy it. If it is already gone,
    // both helpers do nothing and the objectives still change.
    field->onAiPathComplete.AddPermanent([m, run, field](AI_FollowPath*) {
        Enemy* h = run->harvester.get();
        SetTarget(h, *field, Harvesting::kWarpHome);
        WarpAway(h);
        run->warp->set_State(O::InProgress);
        run->protect->set_State(O::Complete);
        // One lost crystal is enough to forfeit the bonus, whoever destroyed it. Crystals lost
        // after this moment no longer matter to it.
        if (run->volatilesKilledByPlayer == 0 && run->volatilesKilledByOther == 0)
            m->AddScore(kHarvestLine, Harvesting::kHarvestPoints);
    });

    MissionUtils::AddWarpStage(m);

    MissionStage* dock = MissionUtils::AddDockingStage(m, true);
    dock->needs.SpawnerWith(Harvesting::kParking, {EnemyType::Harvester});
    // After the docking sequence: the harvester is home before the player, parked and cold.
    dock->onStart.AddPermanent([](MissionStage* s) {
        Enemy* h = SpawnHarvester(*s, Harvesting::kParking);
        if (!h) return;
        if (Engine* e = h->GetComponent<Engine>()) e->set_State(EngineState::Offline);
        // A kinematic body is no longer moved by physics, and zeroing the velocity drops any speed
        // the ship already had.
        if (plat::Rigidbody* body = h->GetComponent<plat::Rigidbody>()) {
            body->set_isKinematic(true);
            body->set_velocity(plat::Vector3::zero());
        }
    });
}

}  // namespace

std::unique_ptr<Mission> Harvesting::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = kTitle;
    m->brief = kBrief;
    m->debrief = kDebrief;
    m->chatterKey = "harvesting";
    // The stages are made when this event is raised, not here, so the returned mission gets its
    // content at the first reset.
    m->onResetMission.AddPermanent(&BuildStages);
    return m;
}

// Both fighters come from a single spawner drawn at random. If the tag or the component is missing
// it logs the error and returns without a patrol, and EnemyPatrols carries on with its next gap.
void Harvesting::SpawnPatrol(const MissionStage& stage) {
    const std::vector<plat::GameObject*> spawners = plat::GameObject::FindGameObjectsWithTag(kSpawnerTag);
    if (spawners.empty()) {
        plat::Log::ErrorFormat("{0}: no scene object tagged '{1}'", MissionScript::Where(stage), kSpawnerTag);
        return;
    }
    plat::GameObject* go = spawners[size_t(plat::Random::Range(0, int(spawners.size())))];
    EnemySpawner* spawner = go->GetComponent<EnemySpawner>();
    if (!spawner) {
        plat::Log::ErrorFormat("{0}: scene object '{1}' has no EnemySpawner", MissionScript::Where(stage),
                               go->name());
        return;
    }
    // Spawn takes a count after the rotation, here 1, and SpawnOne has no such argument, so the
    // two lists can't be swapped as they stand.
    spawner->Spawn(EnemyType::Light, Pos::onSphere, kLightRadius, Rot::forward, 1, 0, true);
    spawner->SpawnOne(EnemyType::Heavy, Pos::inSphere, kHeavyRadius, Rot::forward, 0, true);
}
