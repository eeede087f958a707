// An asynchronous load of a scene of 3,000 or 12,000 objects (ships of three objects, each part
// with a component of plain fields and a reference to its ship) while the current scene runs.
// Reports the main thread's CPU time per frame of the load (the longest frame, the longest of the
// slices before activation, the first one, the one that finishes it with the scene activated, the
// one after that runs Start)
// beside wall time, the frames it took and the whole load, against a LoadScene of the same scene in one frame. Thread CPU time leaves out
// what preemption on a shared machine adds to wall time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempContent.h"
#include "ThreadCpu.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"

namespace {

using namespace plat;
using Clock = std::chrono::steady_clock;

class Part : public Behaviour {
public:
    KORVANE_COMPONENT(Part)
    Ref<GameObject> ship;
    float mass = 0, drag = 0;
    int slot = 0;
    Vector3 offset;
};

RegisterType<Part> regPart("BenchPart", [](TypeBuilder<Part>& t) {
    t.Field("ship", &Part::ship);
    t.Field("mass", &Part::mass);
    t.Field("drag", &Part::drag);
    t.Field("slot", &Part::slot);
    t.Field("offset", &Part::offset);
});

// The content the benchmark loads: an empty scene and one of `ships` ships of two parts each.
class BenchContent {
public:
    explicit BenchContent(int ships) : folder_("load") {
        folder_.Write("scenes/Empty.json") << R"({"objects": [{"name": "Here"}]})";
        std::ofstream big = folder_.Write("scenes/Big.json");
        big << R"({"objects": [)";
        for (int i = 0; i < ships; ++i) {
            if (i) big << ",\n";
            big << R"({"name": "Ship)" << i << R"(", "position": [)" << i << R"(, 0, 0], "children": [)";
            for (int p = 0; p < 2; ++p) {
                if (p) big << ", ";
                big << R"({"name": "Part)" << p << R"(", "position": [0, )" << p
                    << R"(, 0], "components": [{"type": "BenchPart", "ship": "..", "mass": 2.5, "drag": 0.1, "slot": )"
                    << p << R"(, "offset": [1, 2, 3]}]})";
            }
            big << "]}";
        }
        big << "]}";
        big.close();
        folder_.Use();
    }

private:
    bench::TempContent folder_;
};

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the calling thread, in milliseconds.
void BM_AsyncLoad(benchmark::State& state) {
    const int ships = int(state.range(0));
    BenchContent content(ships);
    World world;
    SceneManager::LoadScene("Empty");
    world.Step(1.0f / 72.0f);
    double longest = 0, first = 0, last = 0, whole = 0, frames = 0;
    double longestCpu = 0, firstCpu = 0, lastCpu = 0, longestSliceCpu = 0, afterCpu = 0;
    long long loads = 0;
    for (auto _ : state) {
        auto op = SceneManager::LoadSceneAsync("Big");
        const auto start = Clock::now();
        int n = 0;
        while (!op->isDone && n < 100000) {
            const auto a = Clock::now();
            const double c = bench::ThreadCpuMs();
            world.Step(1.0f / 72.0f);
            const double cpu = bench::ThreadCpuMs() - c;
            const double ms = Ms(a, Clock::now());
            longest = std::max(longest, ms);
            longestCpu = std::max(longestCpu, cpu);
            if (!op->isDone) longestSliceCpu = std::max(longestSliceCpu, cpu);
            first += n == 0 ? ms : 0;
            firstCpu += n == 0 ? cpu : 0;
            last += op->isDone ? ms : 0;
            lastCpu += op->isDone ? cpu : 0;
            ++n;
        }
        whole += Ms(start, Clock::now());
        frames += n;
        ++loads;
        // The frame after activation runs the new objects' Start.
        const double c = bench::ThreadCpuMs();
        world.Step(1.0f / 72.0f);
        const double cpu = bench::ThreadCpuMs() - c;
        afterCpu += cpu;
        longestCpu = std::max(longestCpu, cpu);
        if (!op->isDone || SceneManager::GetActiveScene()->name() != "Big")
            state.SkipWithError("load failed");
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        world.Step(1.0f / 72.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = 3.0 * ships;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["longest_slice_cpu_ms"] = longestSliceCpu;
    state.counters["first_frame_cpu_ms"] = firstCpu / double(loads);
    state.counters["finishing_frame_cpu_ms"] = lastCpu / double(loads);
    state.counters["after_frame_cpu_ms"] = afterCpu / double(loads);
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["first_frame_ms"] = first / double(loads);
    state.counters["finishing_frame_ms"] = last / double(loads);
    state.counters["frames"] = frames / double(loads);
    state.counters["whole_load_ms"] = whole / double(loads);
}

void BM_LoadSceneInOneFrame(benchmark::State& state) {
    BenchContent content(int(state.range(0)));
    World world;
    SceneManager::LoadScene("Empty");
    world.Step(1.0f / 72.0f);
    double frame = 0;
    long long loads = 0;
    for (auto _ : state) {
        SceneManager::LoadScene("Big");
        const auto a = Clock::now();
        world.Step(1.0f / 72.0f);
        frame += Ms(a, Clock::now());
        ++loads;
        if (SceneManager::GetActiveScene()->name() != "Big") state.SkipWithError("load failed");
        state.PauseTiming();
        SceneManager::LoadScene("Empty");
        world.Step(1.0f / 72.0f);
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = frame / double(loads);
}

}  // namespace

BENCHMARK(BM_AsyncLoad)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1000)->Arg(4000);
BENCHMARK(BM_LoadSceneInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1000)->Arg(4000);
BENCHMARK_MAIN();
