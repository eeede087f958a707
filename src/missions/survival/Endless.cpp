/*
 * Builds the survival mission and runs its fights. Resetting the mission clears and rebuilds the
 * whole stage list: warp and fight stages in turn, then docking. PlanFor settles a fight from its
 * number alone and is asked twice, when the stage declares its needs and when SpawnFight brings
 * the ships in, so the two agree. SpawnFight locks the drives, and the kill handler in
 * CreateFightStage reopens the warp drive, moves the objectives on and records the result.
 */
#include "missions/survival/Endless.h"

#include "core/Analytics.h"
#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/pickups/SpawnPickup.h"
#include "flight/drives/WarpDrive.h"
#include "ai/EnemySpawner.h"
#include "missions/Mission.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/MissionUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Templates.h"

namespace {

using O = Objective::OState;
using SP = EnemySpawner::SpawnPosition;
using SR = EnemySpawner::SpawnRotation;

const char* const kBrief =
    "During my last hyper transit a drive fault caused my Korvane to be thrown far behind enemy lines.\n\n"
    "I'm trying to get back to friendly space, but if I don't make it at least I'll take out as many of the "
    "enemy as I can.";

const char* const kSpawner = "EnemySpawner";
const char* const kPickup = "Spawn Pickup";

void SpawnFight(const MissionStage& stage, int c) {
    EnemySpawner* spawner = MissionScript::Spawner(stage, kSpawner);
    // Without a spawner there is no fight to win, and returning here also leaves the drives
    // unlocked.
    if (!spawner) return;
    const Endless::FightPlan plan = Endless::PlanFor(c);
    if (plan.frigate)
        spawner->SpawnOneAt(EnemyType::Frigate, SP::inSphere, Endless::kFrigateSpread, SR::random, 0, nullptr,
                            false);
    for (int i = 0; i < plan.ships; ++i)
        spawner->SpawnOneAt(MyUtils::RandomRange(EnemyType::Light, EnemyType::Quick), SP::inSphere,
                            Endless::kShipSpread, SR::random, 0, nullptr, false);
    if (plan.pickup) {
        plat::GameObject* p = plat::Instantiate(kPickup);
        SpawnPickup* sp = p ? p->GetComponent<SpawnPickup>() : nullptr;
        if (sp) {
            sp->delayBeforeFirstSpawn = 0.1f;
            sp->maxSpawns = 1;
            sp->inSingleplayer = true;
        } else {
            plat::Log::ErrorFormat("{0}: no \"Spawn Pickup\" resource with a SpawnPickup", MissionScript::Where(stage));
        }
    }
    // Nobody leaves until the fight is won.
    if (HyperDrive* hd = MissionScript::OnPlayer<HyperDrive>()) hd->state = EngineState::Offline;
    // The kill handler sets this drive to Ready on the win; until then the warp objective stays
    // pending.
    if (WarpDrive* wd = MissionScript::OnPlayer<WarpDrive>()) wd->state = EngineState::Jammed;
}

}  // namespace

Endless::FightPlan Endless::PlanFor(int c) {
    FightPlan plan;
    // Every fifth fight is a frigate without fighters; the others bring c ships, at most
    // kMaxShips. Fight 3 has three ships and a pickup, fight 5 only a frigate, fight 12 eight
    // ships, and fight 15 a frigate with a pickup, since 15 % 4 is 3.
    plan.frigate = c % 5 == 0;
    plan.ships = plan.frigate ? 0 : std::min(c, kMaxShips);
    plan.pickup = c % 4 == 3;
    return plan;
}

const char* Endless::SceneFor(int n) {
    static constexpr const char* kScenes[] = {"Deep Space", "Few Asteroids", "Deep Space",
                                              "Nebula",     "Deep Space",    "Gas Giant"};
    // The places repeat every six fights: n = 7 gives index 1, "Few Asteroids". A negative n would
    // index before the array.
    return kScenes[n % 6];
}

std::string Endless::LeaderboardName(int difficultyIndex) {
    return "Endless" + std::to_string(difficultyIndex);
}

std::unique_ptr<Mission> Endless::CreateMission() {
    auto m = std::make_unique<Mission>();
    m->title = "Survival";
    m->showMap = false;
    m->brief = kBrief;
    m->onResetMission.AddPermanent([](Mission* mission) {
        // Stages are appended, so without the clear a second reset would leave the old run in
        // front of the new one.
        mission->stages.clear();
        MissionUtils::AddWarpStage(mission);
        for (int n = 0; n < kFights; ++n) {
            CreateFightStage(mission, n);
            MissionUtils::AddWarpStage(mission);
        }
        MissionStage* dock = MissionUtils::AddDockingStage(mission, true);
        // The chatter declared here must carry the same name as the one queued on docking.
        dock->needs.Chatter(ChatterCategory::General, "FinishedEndless");
        dock->onDock.AddPermanent([](MissionStage*) { MissionScript::QueueGeneral("FinishedEndless", 1); });
    });
    return m;
}

MissionStage* Endless::CreateFightStage(Mission* m, int n) {
    MissionStage* stage =
        MissionScript::AddStage(m, PlayerStartLocation::Warp, PlayerStartLocation::Space, SceneFor(n));
    Objective* destroyAll = MissionScript::AddObjective(stage, "Destroy all enemies", true, O::InProgress);
    Objective* warpTo = MissionUtils::AddWarpToObjective(stage, "Warp towards friendly space", true, O::Pending, "");

    // Stages count from 0, but plans and scores count from 1: n = 0 is fight 1, with one ship.
    const int c = n + 1;
    const FightPlan plan = PlanFor(c);
    if (plan.frigate)
        stage->needs.SpawnerWith(kSpawner, {EnemyType::Frigate});
    else
        stage->needs.SpawnerWith(kSpawner, {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick});
    if (plan.pickup) stage->needs.Template(kPickup);
    // One win per fight: deaths after it (a late missile, a wingman of the frigate) must not
    // write the leaderboard or report again.
    auto won = std::make_shared<bool>(false);
    // Clearing the flag at the start lets a stage that is started again be won again.
    stage->onStart.AddPermanent([c, won](MissionStage* s) {
        *won = false;
        SpawnFight(*s, c);
    });
    // The handler keeps plain pointers to both objectives, so they must exist for as long as this
    // stage can report kills.
    stage->onEnemyKilled.AddPermanent([c, won, destroyAll, warpTo](Enemy* dead, Team) {
        if (*won) return;
        const bool frigate = dead && dead->enemyType == EnemyType::Frigate;
        // A frigate's death wins at once, even with other enemies alive; any other death wins only
        // when no enemy is left. A null dead counts as no frigate.
        if (Enemy::AnyOfTeam(Team::Enemy) && !frigate) return;
        *won = true;
        destroyAll->set_State(O::Complete);
        warpTo->set_State(O::InProgress);
        if (WarpDrive* wd = MissionScript::OnPlayer<WarpDrive>()) wd->state = EngineState::Ready;
        // The score is the fight just won, written before the player warps out: clearing fight 7
        // records 7.
        Config::RecordSurvivalJump(c);
        Analytics::Report("Endless", Analytics::Values{{"Level", c}});
    });
    return stage;
}
