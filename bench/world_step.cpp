// Steps a world of 10,000 objects with a trivial update: time per object per frame and heap
// allocations per frame (zero once the world has settled).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"

namespace {

class Spinner : public plat::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += plat::Time::deltaTime; }
};

void BM_WorldStep(benchmark::State& state) {
    const int n = int(state.range(0));
    plat::World world;
    for (int i = 0; i < n; ++i) plat::GameObject::Create("o")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 72.0f);  // starts, list building
    long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 72.0f);
        ++frames;
    }
    long long allocs = bench::allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["ns_per_object"] =
        benchmark::Counter(double(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_WorldStep)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
