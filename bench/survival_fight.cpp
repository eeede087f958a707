// The biggest survival fight as the game plays it: fight 15 loaded through the mission flow (the
// frigate, its pickup spawner) with eight more fighters brought in by the scene's spawner, as
// many as any fight holds, everyone fighting with guns and missiles under physics. Time per
// frame (wall and thread CPU), heap allocations per steady frame (pickup spawns among them), what
// the pool grew by over them, and the share of a 72 Hz headset's 13.9 ms frame. Nobody can die (health out of reach), so the fight keeps its size.
// The flight test scene's parked fighter makes ten enemies.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FrameBudget.h"
#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "flight/pool/Pool.h"
#include "missions/GameTypes.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "missions/survival/Endless.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/prefs/PrefStore.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

constexpr float kDt = bench::kHeadsetDt;

void Immortal(plat::GameObject* go) {
    if (!go) return;
    for (Health* h : go->GetComponentsInChildren<Health>(true)) h->fullHealth = h->health = 1 << 30;
}

// Every instance the pool holds, projectiles too.
double PooledObjects() {
    Pool* pool = Pool::Instance;
    if (!pool) return 0;
    size_t n = 0;
    for (const auto& [name, list] : pool->allObjects) n += list.instances.size();
    for (const auto& [name, list] : pool->ProjectilePool().allObjects) n += list.instances.size();
    return double(n);
}

// Fight 15 started in `world`, everyone in it immortal; an error message when it did not start.
const char* StartFight(plat::World& world, const std::string& dir) {
    plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
    Missions::Init();
    Missions* registry = Missions::instance;
    Mission* survival = nullptr;
    for (const auto& m : registry->missions)
        if (m->title == "Survival") survival = m.get();
    constexpr int fight = 15;
    registry->currentMission = survival;
    survival->ResetMission(false);
    survival->stageID = 2 * fight - 2;  // the transit before it
    registry->NextStage();
    for (int i = 0; i < 400 && registry->loadingScene(); ++i) world.Step(kDt);
    for (int i = 0; i < 3; ++i) world.Step(kDt);
    MissionStage* stage = registry->CurrentStage();
    if (registry->loadingScene() || !stage || stage->id != 2 * fight - 1) return "fight 15 did not start";
    plat::GameObject* go = plat::GameObject::Find("EnemySpawner");
    auto* spawner = go ? go->GetComponent<EnemySpawner>() : nullptr;
    if (!spawner) return "no EnemySpawner";
    for (int i = 0; i < Endless::kMaxShips; ++i)
        spawner->SpawnOneAt(EnemyType(int(EnemyType::Light) + i % 3), EnemySpawner::SpawnPosition::inSphere,
                            Endless::kShipSpread, EnemySpawner::SpawnRotation::random, 0, nullptr, false);
    world.Step(kDt);
    for (const auto& e : Enemy::AllEnemies())
        if (e) Immortal(e->gameObject());
    Immortal(PlayerSingleton::player.get().get());
    return nullptr;
}

constexpr int kWarmFrames = 25 * 72;
constexpr int kMeasuredFrames = 40 * 72;

void BM_SurvivalFight(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-survival").string();
    std::filesystem::create_directories(dir);
    // A whole fight first, in a world of its own, so the process's first-use tables (the
    // message table of each type, the radar's materials) are filled before the measured one.
    {
        plat::World world;
        if (const char* error = StartFight(world, dir)) {
            state.SkipWithError(error);
            return;
        }
        for (int i = 0; i < kWarmFrames + kMeasuredFrames; ++i) world.Step(kDt);
    }
    plat::World world;
    if (const char* error = StartFight(world, dir)) {
        state.SkipWithError(error);
        return;
    }
    // Ten seconds to close, pick, fire and fill the pools; the measured frames then run from
    // 10 s to 65 s, through the fight's second pickup (its spawner places one at 0.1 s and
    // another at 30.1 s, both from the pool, and takes the last back at 60.1 s).
    for (int i = 0; i < kWarmFrames; ++i) world.Step(kDt);
    const double pooledBefore = PooledObjects();
    bench::StepFrames(state, world);
    state.counters["enemies"] = double(Enemy::CountOf(Team::Enemy));
    state.counters["pool_growth"] = PooledObjects() - pooledBefore;
}

}  // namespace

BENCHMARK(BM_SurvivalFight)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kMeasuredFrames);
BENCHMARK_MAIN();
