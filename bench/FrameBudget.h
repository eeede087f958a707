#pragma once
// Steps a world once per benchmark iteration and reports what a headset frame costs: time per
// frame (wall and this thread's CPU, which a preempted run on a shared machine does not
// inflate), its share of a 72 Hz headset's 13.9 ms and heap allocations per frame (with
// KORVANE_ALLOC_TRACE set, each of those allocations prints its call stack).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "AllocCounter.h"
#include "ThreadCpu.h"
#include "platform/engine/Essentials.h"

namespace bench {

constexpr float kHeadsetDt = 1.0f / 72.0f;
constexpr double kHeadsetBudgetMs = 1000.0 / 72.0;

// `beforeFrame` runs ahead of each step, inside the measured frame.
template <class BeforeFrame>
void StepFrames(benchmark::State& state, plat::World& world, BeforeFrame&& beforeFrame) {
    const bool trace = std::getenv("KORVANE_ALLOC_TRACE") != nullptr;
    const long long before = allocations.load();
    alloc::trace.store(trace);
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    for (auto _ : state) {
        beforeFrame();
        world.Step(kHeadsetDt);
        ++frames;
    }
    const double cpu = ThreadCpuMs() - cpuStart;
    alloc::trace.store(false);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frames == 0) return;
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames);
    state.counters["ms_per_frame"] = ms / double(frames);
    state.counters["cpu_ms_per_frame"] = cpu / double(frames);
    state.counters["budget_share_72Hz"] = ms / double(frames) / kHeadsetBudgetMs;
    state.counters["cpu_budget_share_72Hz"] = cpu / double(frames) / kHeadsetBudgetMs;
}

inline void StepFrames(benchmark::State& state, plat::World& world) {
    StepFrames(state, world, [] {});
}

}  // namespace bench
