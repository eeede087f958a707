// 100 ships under the flight model in one scene, each turning, strafing and ramping its speed,
// with the physics step: time per frame and heap allocations per frame (none once settled).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocCounter.h"
#include "core/Config.h"
#include "missions/GameTypes.h"
#include "flight/drives/Engine.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefStore.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

void BM_FlightShips(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-flight").string();
    std::filesystem::create_directories(dir);
    {
        plat::World world;
        plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
        Config::Init();
        for (int i = 0; i < n; ++i) {
            auto* go = plat::GameObject::Create("Ship");
            // A grid 100 units apart: they fly in formation and never touch.
            go->transform()->set_position({float(i % 10) * 100, float(i / 10) * 100, 0});
            auto* body = go->AddComponent<plat::Rigidbody>();
            body->set_useGravity(false);
            body->set_mass(15);
            go->AddComponent<plat::SphereCollider>()->set_radius(3);
            auto* e = go->AddComponent<Engine>();
            e->strafe_rl.present = e->strafe_ud.present = true;
            e->SetRequested(0.3f, -0.2f, 0.1f, 0.5f, -0.5f, 0.8f);
        }
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 72.0f);
        long long before = bench::allocations.load();
        long long frames = 0;
        for (auto _ : state) {
            world.Step(1.0f / 72.0f);
            ++frames;
        }
        state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) / double(frames);
    }
}

}  // namespace

BENCHMARK(BM_FlightShips)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
