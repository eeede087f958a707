// One fight's worth of pool traffic per frame: 1,000 projectiles and 200 effects spawned and
// recycled (half the shots by impact, the rest and every effect by a delayed recycle), and 100
// RangeToNearest queries over 200 entities. Reports time and heap allocations per frame. The
// argument adds bystanders elsewhere in the world, each with a waiting routine and a repeating
// delayed call: parking pooled objects must cost the same however many of those exist, which
// the paired run checks with none and 300 in alternating fresh processes. Thread CPU time is
// reported beside wall time.
#include "flight/pool/Pool.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "AllocCounter.h"
#include "ThreadCpu.h"
#include "TempContent.h"
#include "core/CachedRandom.h"
#include "missions/GameTypes.h"
#include "flight/Enemy.h"
#include "flight/projectiles/Projectile.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/Essentials.h"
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

// Sets up the fight's pools with `bystanders` elsewhere, warms them, and hands the frame to
// `measure`, which steps it as it likes and reports. `warnings` counts warnings and errors logged.
template <class Measure>
void WithPoolFrame(int bystanders, Measure&& measure) {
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
        for (int i = 0; i < bystanders; ++i) GameObject::Create("Bystander")->AddComponent<BenchBystander>();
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
        benchmark::DoNotOptimize(nearest);
        measure(frame, *pool, warnings);
    }
    Log::RemoveListener(token);
}

void BM_PoolFrame(benchmark::State& state) {
    WithPoolFrame(int(state.range(0)), [&](auto& frame, Pool& pool, const long long& warnings) {
        const long long before = bench::allocations.load();
        const long long warnedBefore = warnings;
        const double cpu0 = bench::ThreadCpuMs();
        long long frames = 0;
        for (auto _ : state) {
            frame();
            ++frames;
        }
        state.counters["cpu_ms_per_frame"] = (bench::ThreadCpuMs() - cpu0) / double(frames);
        state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) / double(frames);
        state.counters["warnings"] = double(warnings - warnedBefore);
        state.counters["pooled_bolts"] = double(pool.ProjectilePool().allObjects["Bolt"].instances.size());
        state.counters["pooled_flashes"] = double(pool.allObjects["Flash"].instances.size());
    });
}

// This thread's CPU time per frame with `bystanders`, measured in a child process of its own.
double CpuMsPerFrameInChild(int bystanders, int frames) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fd[0]);
        double ms = -1;
        WithPoolFrame(bystanders, [&](auto& frame, Pool&, const long long&) {
            const double cpu0 = bench::ThreadCpuMs();
            for (int i = 0; i < frames; ++i) frame();
            ms = (bench::ThreadCpuMs() - cpu0) / double(frames);
        });
        const ssize_t written = write(fd[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 1);
    }
    close(fd[1]);
    double ms = -1;
    if (child < 0 || read(fd[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fd[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return ms;
}

// "However many bystanders": the frame with 300 against the frame with none, each in a fresh
// process, alternating, so drift on the machine falls on both alike. Reports the ratio's median
// and spread over the pairs.
void BM_PoolFrameBystandersPaired(benchmark::State& state) {
    constexpr int kPairs = 6, kFrames = 400;
    std::vector<double> ratios, none, many;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            // Which goes first alternates too.
            const bool noneFirst = i % 2 == 0;
            const double first = CpuMsPerFrameInChild(noneFirst ? 0 : 300, kFrames);
            const double second = CpuMsPerFrameInChild(noneFirst ? 300 : 0, kFrames);
            const double a = noneFirst ? first : second, b = noneFirst ? second : first;
            if (a <= 0 || b <= 0) {
                state.SkipWithError("a child run failed");
                return;
            }
            none.push_back(a);
            many.push_back(b);
            ratios.push_back(b / a);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(none.begin(), none.end());
    std::sort(many.begin(), many.end());
    state.counters["pairs"] = double(ratios.size());
    state.counters["cpu_ratio_300_to_0_min"] = ratios.front();
    state.counters["cpu_ratio_300_to_0_median"] = ratios[ratios.size() / 2];
    state.counters["cpu_ratio_300_to_0_max"] = ratios.back();
    state.counters["cpu_ms_per_frame_0_median"] = none[none.size() / 2];
    state.counters["cpu_ms_per_frame_300_median"] = many[many.size() / 2];
}

}  // namespace

BENCHMARK(BM_PoolFrame)->Arg(0)->Arg(300)->ArgName("bystanders")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolFrameBystandersPaired)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
