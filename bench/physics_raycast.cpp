// 1,000 rays a frame through 200 ships and 50 mesh asteroids: through the physics facade and
// straight through Bullet on the same collision world, with heap allocations counted. The
// comparison that counts is the paired one printed at the end: the median of per-pair ratios.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "AllocCounter.h"
#include "RockMesh.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsScene.h"

// ---------------------------------------------------------------- allocation counting

// Bullet allocates through its own hook, not operator new; count those too.
namespace {
std::atomic<long long> g_bulletAllocs{0};

void* CountedBulletAlloc(size_t size) {
    ++g_bulletAllocs;
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

// ---------------------------------------------------------------- the scene

namespace {

using namespace plat;

constexpr int kShips = 200;
constexpr int kAsteroids = 50;
constexpr int kRays = 1000;
constexpr float kExtent = 1500;  // the scene fills a cube of twice this side
constexpr float kRayLength = 1200;

struct RaySet {
    std::vector<Vector3> origins, directions;
};

class RayScene {
public:
    RayScene() {
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<float> pos(-kExtent, kExtent), unit(-1, 1), size(4, 20), scale(20, 80);
        std::uniform_int_distribution<int> kind(0, 2);
        std::vector<Vector3> targets;
        const int enemies = LayerMask::NameToLayer("Enemies"), bigMass = LayerMask::NameToLayer("BigMass");
        for (int i = 0; i < kShips; ++i) {
            GameObject* ship = GameObject::Create("ship");
            ship->set_layer(enemies);
            ship->transform()->set_position({pos(rng), pos(rng), pos(rng)});
            ship->transform()->set_rotation(
                Quaternion::Euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180));
            auto* rb = ship->AddComponent<Rigidbody>();
            rb->set_useGravity(false);
            const float s = size(rng);
            switch (kind(rng)) {
                case 0:
                    ship->AddComponent<SphereCollider>()->set_radius(s * 0.5f);
                    break;
                case 1: {
                    auto* c = ship->AddComponent<CapsuleCollider>();
                    c->set_direction(2);
                    c->set_radius(s * 0.25f);
                    c->set_height(s * 1.5f);
                    break;
                }
                default:
                    ship->AddComponent<BoxCollider>()->set_size({s, s * 0.4f, s * 1.5f});
                    break;
            }
            targets.push_back(ship->transform()->position());
        }
        auto rock = bench::RockMesh(rng);
        for (int i = 0; i < kAsteroids; ++i) {
            GameObject* a = GameObject::Create("asteroid");
            a->set_layer(bigMass);
            a->transform()->set_position({pos(rng), pos(rng), pos(rng)});
            a->transform()->set_rotation(
                Quaternion::Euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180));
            a->transform()->set_localScale(Vector3::one() * scale(rng));
            a->AddComponent<MeshCollider>()->set_sharedMesh(rock);
            targets.push_back(a->transform()->position());
        }
        // Half the rays aim at something, as lines of fire do; the rest go anywhere.
        std::uniform_int_distribution<size_t> pick(0, targets.size() - 1);
        for (int i = 0; i < kRays; ++i) {
            const Vector3 o{pos(rng), pos(rng), pos(rng)};
            Vector3 d = (i % 2 == 0) ? targets[pick(rng)] - o : Vector3{unit(rng), unit(rng), unit(rng)};
            rays.origins.push_back(o);
            rays.directions.push_back(d.normalized());
        }
        world.StepFrames(2);
    }

    World world;
    RaySet rays;
};

RayScene& TheScene() {
    static RayScene* s = new RayScene();
    return *s;
}

struct Result {
    double usPerFrame = 0;
    double newsPerFrame = 0;
    double bulletAllocsPerFrame = 0;
    long long hits = 0;
};
Result g_facade, g_bullet, g_mixed;

template <class Frame>
void Measure(benchmark::State& state, Result& out, Frame frame) {
    RayScene& scene = TheScene();
    frame(scene);  // warm-up: buffers reach their working size
    const long long news0 = bench::allocations, bt0 = g_bulletAllocs;
    long long frames = 0, hits = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++Time::frameCount;  // a new frame: the facade syncs its view of the scene once
        hits = frame(scene);
        benchmark::DoNotOptimize(hits);
        ++frames;
    }
    const auto t1 = std::chrono::steady_clock::now();
    out.usPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / double(frames);
    out.newsPerFrame = double(bench::allocations - news0) / double(frames);
    out.bulletAllocsPerFrame = double(g_bulletAllocs - bt0) / double(frames);
    out.hits = hits;
    state.counters["hits"] = double(hits);
    state.counters["news/frame"] = out.newsPerFrame;
    state.counters["btAllocs/frame"] = out.bulletAllocsPerFrame;
}

long long FacadeFrame(RayScene& s) {
    const int mask = Physics::DefaultRaycastLayers;
    long long hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i) {
        hits += Physics::Raycast(s.rays.origins[size_t(i)], s.rays.directions[size_t(i)], hit, kRayLength,
                                 mask, QueryTriggerInteraction::Ignore);
    }
    return hits;
}

long long BulletFrame(RayScene& s) {
    btCollisionWorld& w = s.world.System<PhysicsWorld>().scene().world();
    long long hits = 0;
    for (int i = 0; i < kRays; ++i) {
        const Vector3 o = s.rays.origins[size_t(i)], d = s.rays.directions[size_t(i)];
        const btVector3 from(o.x, o.y, o.z);
        const btVector3 to = from + btVector3(d.x, d.y, d.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

void BM_Facade(benchmark::State& state) {
    Measure(state, g_facade, FacadeFrame);
}
void BM_Bullet(benchmark::State& state) {
    Measure(state, g_bullet, BulletFrame);
}

// Facade and Bullet frames alternate (the order flips every pair, so neither always runs on a
// warmer cache); each pair gives one ratio. Machine noise moves both halves of a pair alike.
void PairedComparison(int pairs) {
    RayScene& s = TheScene();
    using Clock = std::chrono::steady_clock;
    auto timed = [&s](long long (*frame)(RayScene&)) {
        ++Time::frameCount;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(frame(s));
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    timed(FacadeFrame);
    timed(BulletFrame);
    std::vector<double> ratios, facadeUs, bulletUs;
    for (int i = 0; i < pairs; ++i) {
        double f, b;
        if (i % 2 == 0) {
            f = timed(FacadeFrame);
            b = timed(BulletFrame);
        } else {
            b = timed(BulletFrame);
            f = timed(FacadeFrame);
        }
        ratios.push_back(f / b);
        facadeUs.push_back(f);
        bulletUs.push_back(b);
    }
    auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
    };
    std::printf(
        "paired facade / bullet over %d pairs: median %.3f, quartiles %.3f-%.3f, range %.3f-%.3f "
        "(median frames %.1f us / %.1f us)\n",
        pairs, at(ratios, 0.5), at(ratios, 0.25), at(ratios, 0.75), at(ratios, 0), at(ratios, 1),
        at(facadeUs, 0.5), at(bulletUs, 0.5));
}

// The other per-frame queries into caller buffers, for their allocations: 250 each of all-hit
// rays, sphere casts, overlaps and sphere checks.
void BM_FacadeBuffers(benchmark::State& state) {
    Measure(state, g_mixed, [](RayScene& s) {
        static std::array<RaycastHit, 16> hits;
        static std::array<Collider*, 10> found;
        long long n = 0;
        for (int i = 0; i < kRays; i += 4) {
            const Vector3 o = s.rays.origins[size_t(i)], d = s.rays.directions[size_t(i)];
            n += Physics::RaycastNonAlloc(o, d, hits, kRayLength);
            n += Physics::SphereCastNonAlloc(o, 10, d, hits, kRayLength);
            n += Physics::OverlapSphereNonAlloc(o + d * 100, 150, found);
            n += Physics::CheckSphere(o, 50);
        }
        return n;
    });
}

// How far the two answers differ, ray by ray (a different collider, or distances more than 0.1
// apart). Rays that start inside a hollow asteroid hit its far side in Bullet; the facade skips
// back faces unless asked not to. Bullet's own ray test against boxes, spheres and capsules is an
// iterative one whose error grows with the distance; the facade's are closed forms.
void Compare(bool backfaces) {
    RayScene& s = TheScene();
    Physics::set_queriesHitBackfaces(backfaces);
    btCollisionWorld& w = s.world.System<PhysicsWorld>().scene().world();
    int differ = 0;
    float worst = 0;
    for (int i = 0; i < kRays; ++i) {
        const Vector3 o = s.rays.origins[size_t(i)], d = s.rays.directions[size_t(i)];
        RaycastHit hit;
        const bool a =
            Physics::Raycast(o, d, hit, kRayLength, Physics::AllLayers, QueryTriggerInteraction::Collide);
        const btVector3 from(o.x, o.y, o.z);
        const btVector3 to = from + btVector3(d.x, d.y, d.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        const float gap =
            a && cb.hasHit() ? std::fabs(hit.distance - cb.m_closestHitFraction * kRayLength) : 0;
        if (a != cb.hasHit() || gap > 0.1f) {
            ++differ;
        } else {
            worst = std::max(worst, gap);
        }
    }
    Physics::set_queriesHitBackfaces(false);
    std::printf(
        "%s back faces: %d of %d rays differ in what they hit; elsewhere distances agree within %.4f\n",
        backfaces ? "with" : "without", differ, kRays, worst);
}

BENCHMARK(BM_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacadeBuffers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    plat::RegisterPhysicsTypes(plat::TypeRegistry::Instance());
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    Log::SetEcho(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d rays per frame, %d ships, %d mesh asteroids\n", kRays, kShips, kAsteroids);
    std::printf("facade: %8.1f us/frame, %lld hits, %.2f heap allocations/frame (+%.2f in Bullet)\n",
                g_facade.usPerFrame, g_facade.hits, g_facade.newsPerFrame, g_facade.bulletAllocsPerFrame);
    std::printf("bullet: %8.1f us/frame, %lld hits, %.2f heap allocations/frame (+%.2f in Bullet)\n",
                g_bullet.usPerFrame, g_bullet.hits, g_bullet.newsPerFrame, g_bullet.bulletAllocsPerFrame);
    if (g_bullet.usPerFrame > 0)
        std::printf("facade / bullet (separate runs, unpaired): %.2f\n",
                    g_facade.usPerFrame / g_bullet.usPerFrame);
    PairedComparison(201);
    std::printf("other buffered queries: %.1f us/frame, %.2f heap allocations/frame (+%.2f in Bullet)\n",
                g_mixed.usPerFrame, g_mixed.newsPerFrame, g_mixed.bulletAllocsPerFrame);
    Compare(false);
    Compare(true);
    return 0;
}
