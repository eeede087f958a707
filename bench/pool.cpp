// One fight's worth of pool traffic per frame: 1,000 projectiles and 200 effects spawned and
// recycled (half the shots by impact, the rest and every effect by a delayed recycle), and 100
// RangeToNearest queries over 200 entities. Reports time and heap allocations per frame. The
// argument adds bystanders elsewhere in the world, each with a waiting routine and a repeating
// delayed call: parking pooled objects must cost the same however many of those exist.
#include "core/Pool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "AllocCounter.h"
#include "TempContent.h"
#include "core/CachedRandom.h"
#include "core/GameTypes.h"
#include "flight/Enemy.h"
#include "flight/Projectile.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

using namespace plat;

// A receiver of the pool's messages, as pooled effects and shots carry.
class BenchReceiver : public Behaviour {
public:
    KORVANE_COMPONENT(BenchReceiver)
    int spawns = 0;
    void OnSpawned() { ++spawns; }
    void OnDespawned() { --spawns; }
};

// Waits in a routine and repeats a delayed call, never pooled.
class BenchBystander : public Behaviour {
public:
    KORVANE_COMPONENT(BenchBystander)
    int ticks = 0;
    void Tick() { ++ticks; }
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating("Tick", 0.5f, 0.5f);
    }
    Routine Loop() {
        for (;;) co_await Wait::Seconds(1.0);
    }
};

// The pool and the flight types come from the game library, registered before any run.
[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(TypeRegistry::Instance()), true);

RegisterType<BenchReceiver> regReceiver("BenchReceiver", [](TypeBuilder<BenchReceiver>& t) {
    t.Bind("OnSpawned", &BenchReceiver::OnSpawned);
    t.Bind("OnDespawned", &BenchReceiver::OnDespawned);
});
RegisterType<BenchBystander> regBystander("BenchBystander", [](TypeBuilder<BenchBystander>& t) {
    t.Bind("Tick", &BenchBystander::Tick);
});

constexpr float kDt = 1.0f / 72.0f;
constexpr int kShots = 1000;
constexpr int kEffects = 200;
constexpr int kEntities = 200;
constexpr int kQueries = 100;

// The templates the benchmark spawns: a bolt and a flash of three parts.
class BenchContent {
public:
    BenchContent() : folder_("pool") {
        folder_.Write("templates/Bolt.json")
            << R"({"name": "Bolt", "components": [{"type": "Projectile"}, {"type": "BenchReceiver"}]})";
        folder_.Write("templates/Flash.json")
            << R"({"name": "Flash", "components": [{"type": "BenchReceiver"}],
            "children": [{"name": "Core", "components": [{"type": "BenchReceiver"}]},
                         {"name": "Sparks", "components": [{"type": "BenchReceiver"}]}]})";
        folder_.Use();
    }

private:
    bench::TempContent folder_;
};

void BM_PoolFrame(benchmark::State& state) {
    BenchContent content;
    long long warnings = 0;
    int token = Log::AddListener(
        [&](const std::string&, const std::string&, LogLevel l) { warnings += l != LogLevel::Info; });
    {
        World world;
        Rng rng(42);
        GameObject::Create("Random")->AddComponent<CachedRandom>();
        GameObject* poolObject = GameObject::Create("Pool");
        poolObject->SetActive(false);
        Pool* pool = poolObject->AddComponent<Pool>();
        const TemplateRef bolt{"Bolt"}, flash{"Flash"};
        pool->templates = {bolt, flash};
        pool->countForTemplate = {1600, 450};
        poolObject->SetActive(true);
        for (int i = 0; i < kEntities; ++i) {
            GameObject* go = GameObject::Create("Ship");
            go->transform()->set_position(rng.insideUnitSphere() * 2000.0f);
            Enemy* e = go->AddComponent<Enemy>();
            e->enemyType = EnemyType::Light;
            e->team = Team(i % 3);
        }
        for (int i = 0; i < int(state.range(0)); ++i)
            GameObject::Create("Bystander")->AddComponent<BenchBystander>();
        world.StepFrames(1700, kDt);  // tables filled, one instance per frame pre-created

        std::vector<Vector3> where(kQueries);
        for (auto& p : where) p = rng.insideUnitSphere() * 2000.0f;
        std::vector<Ref<Projectile>> lastFrame, thisFrame;
        lastFrame.reserve(kShots);
        thisFrame.reserve(kShots);
        auto& shots = pool->ProjectilePool();
        const Quaternion facing = Quaternion::Euler(0, 30, 0);
        float nearest = 0;

        auto frame = [&] {
            // Every other shot of the last frame hits something.
            for (size_t i = 0; i < lastFrame.size(); i += 2) pool->Recycle(lastFrame[i]);
            thisFrame.clear();
            for (int i = 0; i < kShots; ++i) {
                Projectile* p = shots.Spawn(bolt, Vector3{float(i), 0, 0}, facing, true);
                shots.Recycle(p, 1.5f * kDt);  // its lifetime
                thisFrame.push_back(p);
            }
            std::swap(lastFrame, thisFrame);
            for (int i = 0; i < kEffects; ++i) {
                GameObject* fx = pool->Spawn(flash, Vector3{0, float(i), 0}, facing, true, false);
                if (fx) pool->Recycle(fx, 1.5f * kDt);
            }
            for (int q = 0; q < kQueries; ++q)
                nearest += Enemy::RangeToNearest(where[size_t(q)], Team(q % 3), nullptr);
            world.Step(kDt);
        };
        for (int i = 0; i < 64; ++i) frame();  // lists and records at their working sizes

        const long long before = bench::allocations.load();
        const long long warnedBefore = warnings;
        long long frames = 0;
        for (auto _ : state) {
            frame();
            ++frames;
        }
        benchmark::DoNotOptimize(nearest);
        state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) / double(frames);
        state.counters["warnings"] = double(warnings - warnedBefore);
        state.counters["pooled_bolts"] = double(shots.allObjects["Bolt"].instances.size());
        state.counters["pooled_flashes"] = double(pool->allObjects["Flash"].instances.size());
    }
    Log::RemoveListener(token);
}

}  // namespace

BENCHMARK(BM_PoolFrame)->Arg(0)->Arg(300)->ArgName("bystanders")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
