// The biggest survival fight as the game plays it: fight 15 loaded through the mission flow (the
// frigate, its pickup spawner) with eight more fighters brought in by the scene's spawner, as
// many as any fight holds, everyone fighting with guns and missiles under physics. Time per
// frame (wall and thread CPU), heap allocations per steady frame, and the share of a 72 Hz
// headset's 13.9 ms frame. Nobody can die (health out of reach), so the fight keeps its size.
// The flight test scene's parked fighter makes ten enemies.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FrameBudget.h"
#include "ai/EnemySpawner.h"
#include "core/Config.h"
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

void BM_SurvivalFight(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-survival").string();
    std::filesystem::create_directories(dir);
    {
        plat::World world;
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
        if (registry->loadingScene() || !stage || stage->id != 2 * fight - 1) {
            state.SkipWithError("fight 15 did not start");
            return;
        }
        plat::GameObject* go = plat::GameObject::Find("EnemySpawner");
        auto* spawner = go ? go->GetComponent<EnemySpawner>() : nullptr;
        if (!spawner) {
            state.SkipWithError("no EnemySpawner");
            return;
        }
        for (int i = 0; i < Endless::kMaxShips; ++i)
            spawner->SpawnOneAt(EnemyType(int(EnemyType::Light) + i % 3), EnemySpawner::SpawnPosition::inSphere,
                                Endless::kShipSpread, EnemySpawner::SpawnRotation::random, 0, nullptr, false);
        world.Step(kDt);
        for (const auto& e : Enemy::AllEnemies())
            if (e) Immortal(e->gameObject());
        Immortal(PlayerSingleton::player.get().get());
        // Past the fight's pickups before measuring: its spawner makes one at 0.1 s and a second
        // at 30.1 s (replacing the first) and removes that one at 60.1 s, making no more; each is
        // an instantiation, not a steady frame. By then everyone has closed, picked, fired and
        // filled the pools.
        for (int i = 0; i < 61 * 72; ++i) world.Step(kDt);
        bench::StepFrames(state, world);
        state.counters["enemies"] = double(Enemy::CountOf(Team::Enemy));
    }
}

}  // namespace

BENCHMARK(BM_SurvivalFight)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
