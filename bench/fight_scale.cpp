// How the fight frame grows with its size: AI fighters, half a side each, fighting in the flight
// test scene with a set number of bolts in flight aimed at them, from 10 ships with 100 bolts to
// 1000 ships with 10000 bolts. Reports this thread's CPU time per frame (beside wall time) and
// per ship and per bolt, so a term that grows faster than the counts shows; and what tearing
// a fight's world down costs at 250 to 2000 ships, per hundred ships.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "FightScene.h"
#include "FrameBudget.h"
#include "missions/GameTypes.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

constexpr float kDt = bench::kHeadsetDt;

void BM_FightFrame(benchmark::State& state) {
    const int ships = int(state.range(0));
    const int bolts = int(state.range(1));
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-scale").string();
    bench::Fight fight;
    if (!fight.Open(ships, bolts, dir.c_str())) {
        state.SkipWithError("Deep Space did not load");
        return;
    }
    // Five seconds to close, pick and fire, with the bolts kept in flight, filling the pools.
    for (int i = 0; i < 5 * 72; ++i) {
        if (!fight.TopUp()) {
            state.SkipWithError("no projectile from the pool");
            return;
        }
        fight.world().Step(kDt);
    }
    bench::StepFrames(state, fight.world(), [&] { fight.TopUp(); });
    const double cpu = state.counters["cpu_ms_per_frame"];
    state.counters["cpu_us_per_ship"] = cpu * 1e3 / ships;
    state.counters["cpu_us_per_bolt"] = cpu * 1e3 / bolts;
    state.counters["bolts_in_flight"] = double(ProjectileUpdater::instance ? ProjectileUpdater::instance->Count() : 0);
    fight.Close();
}

// The world of a fight torn down in one go, as leaving the scene does.
void BM_FightTeardown(benchmark::State& state) {
    const int ships = int(state.range(0));
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-scale").string();
    double wall = 0, cpu = 0, least = 1e30, most = 0;
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Fight fight;
        if (!fight.Open(ships, 1000, dir.c_str())) {
            state.SkipWithError("Deep Space did not load");
            return;
        }
        for (int i = 0; i < 72; ++i) {
            fight.TopUp();
            fight.world().Step(kDt);
        }
        state.ResumeTiming();
        const auto a = std::chrono::steady_clock::now();
        const double c = bench::ThreadCpuMs();
        fight.Close();
        const double spent = bench::ThreadCpuMs() - c;
        cpu += spent;
        least = std::min(least, spent);
        most = std::max(most, spent);
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        ++n;
    }
    state.counters["teardown_ms"] = wall / double(n);
    state.counters["teardown_cpu_ms"] = cpu / double(n);
    state.counters["teardown_cpu_ms_per_100_ships"] = cpu / double(n) * 100.0 / ships;
    // The spread over the runs: a shared machine moves single figures a lot.
    state.counters["teardown_cpu_ms_min"] = least;
    state.counters["teardown_cpu_ms_max"] = most;
}

}  // namespace

BENCHMARK(BM_FightFrame)
    ->ArgsProduct({{10, 100, 300, 500, 1000}, {100, 1000, 5000, 10000}})
    ->ArgNames({"ships", "bolts"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(BM_FightTeardown)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->ArgName("ships")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
