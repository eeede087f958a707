// "Deep Space" with 500 asteroids and 50 fighters added, drawn by the GL renderer under a (virtual)
// display, against the same world stepped headless: frames alternate between the two in rounds
// of 20, so both see the same scene and machine load. Reports per frame: the windowed and the
// headless step time, their ratio per round (median and spread), the renderer's share of a
// frame, draw calls, mesh instances and heap allocations in rendered frames (target: none).
// Run under xvfb-run (tools/bench_render.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "AllocCounter.h"
#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "core/Config.h"
#include "missions/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/math/Rng.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Populate(int asteroids, int ships) {
    auto rock = std::make_shared<plat::Material>("Rock");
    rock->set_color({0.45f, 0.42f, 0.4f, 1});
    auto hull = std::make_shared<plat::Material>("Hull");
    hull->set_color({0.6f, 0.65f, 0.7f, 1});
    std::uint64_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * float(seed >> 40) / float(1 << 24);
    };
    const char* rocks[] = {"Asteroid1", "Asteroid2", "Asteroid3"};
    for (int i = 0; i < asteroids; ++i) {
        auto* go = plat::GameObject::Create("Bench Asteroid");
        // Spread over the view ahead of the ship, so most are on screen.
        go->transform()->set_position({next(-1500, 1500), next(-800, 800), next(300, 4000)});
        go->transform()->set_rotation(plat::Quaternion::Euler(next(0, 360), next(0, 360), 0));
        const float size = next(5, 60);
        go->transform()->set_localScale({size, size, size});
        auto* r = go->AddComponent<plat::MeshRenderer>();
        r->set_mesh(rocks[i % 3]);
        r->set_sharedMaterial(rock);
    }
    for (int i = 0; i < ships; ++i) {
        plat::GameObject* go =
            plat::Instantiate("Fighter", {next(-300, 300), next(-150, 150), next(200, 1200)},
                              plat::Quaternion::Euler(0, next(0, 360), 0));
        if (!go) continue;
        // Parked, as the scene's own fighter: with them flying and firing, the run was seen to
        // end with nothing drawn at all (not even the cockpit), and their minds' allocations
        // (markers made on entering a state) landed in the rendered frames' count.
        if (auto* guns = go->GetComponent<AI_Firing>()) guns->set_enabled(false);
        if (auto* steer = go->GetComponent<AI_Steering>()) steer->set_enabled(false);
        if (auto* mind = go->GetComponent<plat::Animator>()) mind->set_enabled(false);
        auto* r = go->GetComponent<plat::MeshRenderer>();
        if (!r) r = go->AddComponent<plat::MeshRenderer>();
        if (!r->mesh()) r->set_mesh("Fighter");
        if (!r->sharedMaterial()) r->set_sharedMaterial(hull);
    }
}

void BM_RenderDeepSpace(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-render").string();
    std::filesystem::create_directories(dir);
    plat::World world;
    plat::Application::SetPersistentDataPath(dir);
    plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs.db"));
    std::string why;
    if (!plat::DesktopSystem::Open(world, {1280, 720, false, true}, why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    const plat::GlRenderer* gl = world.FindSystem<plat::DesktopSystem>()->renderer();
    plat::RenderSystem& render = world.System<plat::RenderSystem>();
    auto op = plat::SceneManager::LoadSceneAsync("Deep Space");
    for (int i = 0; i < 200 && !op->isDone; ++i) world.Step(1.0f / 72);
    if (op->failed || !op->isDone) {
        state.SkipWithError("Deep Space did not load");
        return;
    }
    Populate(int(state.range(0)), int(state.range(1)));
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 72);  // meshes and textures uploaded
    // The game fills its pools over its first seconds; measured frames come after that, run
    // headless so the warm-up is quick.
    std::unique_ptr<plat::RenderBackend> parked = render.ReleaseBackend();
    for (int i = 0; i < 72 * 10; ++i) world.Step(1.0f / 72);
    // Then a second of drawing, so what is first drawn after the warm-up (glyphs rasterised,
    // textures and meshes uploaded, buffers grown) is not counted as a steady frame's.
    render.SetBackend(std::move(parked));
    for (int i = 0; i < 72; ++i) world.Step(1.0f / 72);
    parked = render.ReleaseBackend();

    const int rounds = 15, perRound = 20;
    std::vector<double> windowed, headless, ratios;
    long long allocs = 0, headlessAllocs = 0, renderedFrames = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            // A: rendered frames.
            if (parked) render.SetBackend(std::move(parked));
            const long long before = bench::allocations.load();
            auto t0 = Clock::now();
            for (int f = 0; f < perRound; ++f) world.Step(1.0f / 72);
            const double a = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / perRound;
            allocs += bench::allocations.load() - before;
            renderedFrames += perRound;
            // B: the same world, headless.
            parked = render.ReleaseBackend();
            const long long beforeB = bench::allocations.load();
            t0 = Clock::now();
            for (int f = 0; f < perRound; ++f) world.Step(1.0f / 72);
            headlessAllocs += bench::allocations.load() - beforeB;
            const double b = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / perRound;
            windowed.push_back(a);
            headless.push_back(b);
            ratios.push_back(a / b);
        }
    }
    if (parked) render.SetBackend(std::move(parked));
    world.Step(1.0f / 72);
    const double ratio = Median(ratios);
    state.counters["windowed_ms"] = Median(windowed);
    state.counters["headless_ms"] = Median(headless);
    state.counters["ratio_median"] = ratio;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["render_share"] = 1 - 1 / ratio;
    state.counters["draw_calls"] = gl->drawCalls();
    state.counters["mesh_instances"] = gl->meshInstances();
    state.counters["allocs_per_rendered_frame"] = double(allocs) / double(renderedFrames);
    state.counters["allocs_per_headless_frame"] = double(headlessAllocs) / double(renderedFrames);
}

}  // namespace

BENCHMARK(BM_RenderDeepSpace)->Args({0, 0})->Args({500, 50})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
