// 100 AI fighters, fifty a side, fighting in the flight test scene (steering with its avoidance
// casts, target picking, lead prediction, firing with its line checks, gun mounts and the
// manoeuvre state machines) with 1000 projectiles in flight: time per frame, heap allocations
// per frame once settled, and the share of a 72 Hz headset's 13.9 ms frame that it takes.
// The ships cannot die here (their health is out of reach), so the fight keeps its size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FrameBudget.h"
#include "core/Config.h"
#include "core/GameTypes.h"
#include "core/Pool.h"
#include "flight/Health.h"
#include "flight/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/PrefStore.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

constexpr float kDt = bench::kHeadsetDt;

void BM_AiFight(benchmark::State& state) {
    const int ships = int(state.range(0));
    const int projectiles = int(state.range(1));
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-ai").string();
    std::filesystem::create_directories(dir);
    {
        plat::World world;
        plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
        Config::Init();
        auto op = plat::SceneManager::LoadSceneAsync("Deep Space");
        for (int i = 0; i < 200 && !op->isDone; ++i) world.Step(kDt);
        if (!op->isDone || op->failed) {
            state.SkipWithError("Deep Space did not load");
            return;
        }
        // Two blocks of ten by five, 800 units apart, facing each other, away from the asteroids.
        for (int i = 0; i < ships; ++i) {
            const bool enemy = i % 2 == 0;
            const int k = i / 2;
            const plat::Vector3 at{float(k % 10) * 40 - 200, float(k / 10) * 40 - 100,
                                   enemy ? 6000.0f : 5200.0f};
            plat::GameObject* s = plat::Instantiate(enemy ? "Fighter" : "AllyFighter", at,
                                                    plat::Quaternion::Euler(0, enemy ? 180 : 0, 0));
            auto* h = s->GetComponent<Health>();
            h->fullHealth = h->health = 1 << 30;
        }
        // Rounds fired far off into empty space, on the enemy projectile layer, for the whole run.
        const int layer = plat::LayerMask::NameToLayer("EnemyProjectiles");
        for (int i = 0; i < projectiles; ++i) {
            const plat::Vector3 at{float(i % 40) * 30, float(i / 40) * 30, -20000};
            Projectile* p = Pool::Instance->ProjectilePool().Spawn(plat::TemplateRef{"Bullet"}, at,
                                                                   plat::Quaternion::Euler(0, 180, 0), false);
            if (!p) {
                state.SkipWithError("no projectile from the pool");
                return;
            }
            p->gameObject()->set_layer(layer);
            p->speed = 300;
            p->OnSpawned();
        }
        // A minute to close, pick, fire and fill the pools, and for every ship to have used each
        // of its manoeuvres (each keeps its markers from its first evade and retreat on).
        for (int i = 0; i < 60 * 72; ++i) world.Step(kDt);
        bench::StepFrames(state, world);
    }
}

}  // namespace

BENCHMARK(BM_AiFight)->Args({100, 1000})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
