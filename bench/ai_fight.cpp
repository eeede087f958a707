// 100 AI fighters, fifty a side, fighting in the flight test scene (steering with its avoidance
// casts, target picking, lead prediction, firing with its line checks, gun mounts and the
// manoeuvre state machines) with 1000 bolts kept in flight aimed at the ships, so their casts
// meet hulls and some hit: time per frame (wall and thread CPU), heap allocations per frame once
// settled, and the share of a 72 Hz headset's 13.9 ms frame that it takes. The ships cannot die
// here (their health is out of reach), so the fight keeps its size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FightScene.h"
#include "FrameBudget.h"
#include "missions/GameTypes.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

constexpr float kDt = bench::kHeadsetDt;

void BM_AiFight(benchmark::State& state) {
    const int ships = int(state.range(0));
    const int projectiles = int(state.range(1));
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-ai").string();
    bench::Fight fight;
    if (!fight.Open(ships, projectiles, dir.c_str())) {
        state.SkipWithError("Deep Space did not load");
        return;
    }
    // A minute to close, pick, fire and fill the pools, and for every ship to have used each of
    // its manoeuvres (each keeps its markers from its first evade and retreat on).
    for (int i = 0; i < 60 * 72; ++i) {
        if (!fight.TopUp()) {
            state.SkipWithError("no projectile from the pool");
            return;
        }
        fight.world().Step(kDt);
    }
    bench::StepFrames(state, fight.world(), [&] { fight.TopUp(); });
    fight.Close();
}

}  // namespace

BENCHMARK(BM_AiFight)->Args({100, 1000})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
