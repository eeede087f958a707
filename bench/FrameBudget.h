#pragma once
// Steps a world once per benchmark iteration and reports what a headset frame costs: time per
// frame, its share of a 72 Hz headset's 13.9 ms and heap allocations per frame (with
// KORVANE_ALLOC_TRACE set, each of those allocations prints its call stack).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "AllocCounter.h"
#include "platform/engine/Engine.h"

namespace bench {

constexpr float kHeadsetDt = 1.0f / 72.0f;
constexpr double kHeadsetBudgetMs = 1000.0 / 72.0;

inline void StepFrames(benchmark::State& state, plat::World& world) {
    const bool trace = std::getenv("KORVANE_ALLOC_TRACE") != nullptr;
    const long long before = allocations.load();
    alloc::trace.store(trace);
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Step(kHeadsetDt);
        ++frames;
    }
    alloc::trace.store(false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frames == 0) return;
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames);
    state.counters["ms_per_frame"] = ms / double(frames);
    state.counters["budget_share_72Hz"] = ms / double(frames) / kHeadsetBudgetMs;
}

}  // namespace bench
