// Steps a world laid out like a fight: moving ships with child parts whose world poses are read
// every frame, agents with waiting routines and repeating delayed calls, a pool of 2,000 parked
// objects that hands out and takes back a batch every frame (deactivation and reparenting), and
// optionally objects created and destroyed every frame. Reports time per frame and heap
// allocations per frame (zero in steady state while nothing is created).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {

using namespace plat;

class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

// Moves itself and reads where its parts ended up, as guns and engines do.
class Ship : public Behaviour {
public:
    float phase = 0;
    float sink = 0;
    void Update() override {
        phase += Time::deltaTime;
        transform()->set_position(Vector3{phase, 0, 0});
        transform()->Rotate(Vector3{0, 1, 0});
        for (Transform* part : transform()->children()) sink += part->position().x + part->forward().z;
    }
};

// Waits in a routine and repeats a delayed call, never deactivated.
class Agent : public Behaviour {
public:
    KORVANE_COMPONENT(Agent)
    int ticks = 0, wakes = 0;
    void Tick() { ++ticks; }
    void Start() override {
        StartCoroutine(Loop());
        InvokeRepeating("Tick", 0.05f, 0.1f);
    }
    Routine Loop() {
        for (;;) {
            co_await Wait::Seconds(0.05);
            ++wakes;
            co_await Wait::NextFrame();
        }
    }
};

RegisterType<Agent> regAgent("BenchAgent", [](TypeBuilder<Agent>& t) { t.Bind("Tick", &Agent::Tick); });

struct Fight {
    explicit Fight(int creates) : creates(creates) {
        for (int i = 0; i < 200; ++i) {
            GameObject* ship = GameObject::Create("ship");
            ship->AddComponent<Ship>();
            for (int p = 0; p < 5; ++p) {
                GameObject* part = GameObject::Create("part");
                part->transform()->SetParent(ship->transform(), false);
                part->transform()->set_localPosition(Vector3{float(p), 1, 0});
            }
        }
        for (int i = 0; i < 300; ++i) GameObject::Create("agent")->AddComponent<Agent>();
        for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
        pool = GameObject::Create("pool")->transform();
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create("pooled");
            go->AddComponent<Spinner>();
            go->transform()->SetParent(pool, false);
            go->SetActive(false);
            parked.push_back(go);
        }
        out.reserve(64);
        made.reserve(64);
    }

    void Frame() {
        // Take back last frame's batch, then hand out a new one from all over the pool.
        for (GameObject* go : out) {
            go->SetActive(false);
            go->transform()->SetParent(pool, false);
        }
        out.clear();
        for (int i = 0; i < 40; ++i) {
            cursor = (cursor + 977) % parked.size();
            GameObject* go = parked[cursor];
            if (go->activeSelf()) continue;
            go->transform()->SetParent(nullptr, false);
            go->transform()->set_position(Vector3{float(i), 0, 5});
            go->SetActive(true);
            out.push_back(go);
        }
        for (GameObject* go : made) Destroy(go);
        made.clear();
        for (int i = 0; i < creates; ++i) {
            GameObject* go = GameObject::Create("shot");
            go->AddComponent<Spinner>();
            made.push_back(go);
        }
        World::Current().Step(1.0f / 72.0f);
    }

    int creates;
    Transform* pool = nullptr;
    std::vector<GameObject*> parked, out, made;
    size_t cursor = 0;
};

void BM_FightFrame(benchmark::State& state) {
    World world;
    Fight fight(int(state.range(0)));
    for (int i = 0; i < 150; ++i) fight.Frame();  // starts, lists, buffers at working size
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        fight.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) / double(frames);
}

void BM_WorldStep(benchmark::State& state) {
    const int n = int(state.range(0));
    World world;
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Spinner>();
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 72.0f);  // starts, list building
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 72.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocations.load() - before) / double(frames);
    state.counters["ns_per_object"] =
        benchmark::Counter(double(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FightFrame)->Arg(0)->Arg(8)->ArgName("creates")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStep)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
