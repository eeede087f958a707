// 1,000 live projectiles among 100 ships and 50 mesh asteroids: one pass of the projectile
// updater against the same ray casts made straight through Bullet on the same collision world,
// in alternating pairs, with heap allocations counted over the updater's frames.
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "AllocCounter.h"
#include "RockMesh.h"
#include "missions/GameTypes.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "flight/projectiles/StraightProjectile.h"
#include "flight/weapons/Weapon.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace {

using namespace plat;

// Bullet allocates through its own hook rather than operator new, so its allocations are tallied
// here and reported beside bench::allocations.
std::atomic<long long> g_bulletAllocs{0};
void* CountedBulletAlloc(size_t size) {
    ++g_bulletAllocs;
    return std::malloc(size);
}
// Must release with free, since CountedBulletAlloc takes its blocks from malloc.
void BulletFree(void* p) {
    std::free(p);
}

constexpr int kProjectiles = 1000, kShips = 100, kAsteroids = 50;
// Positions are drawn from -kExtent to kExtent on each axis, so the scene fills a cube 2,000 units
// wide.
constexpr float kExtent = 1000, kDt = 1.0f / 72;

// A bolt that goes back to where it started instead of to the pool when it hits or has flown
// its range, so the count stays at 1,000 frame after frame.
class LoopingBolt : public StraightProjectile {
public:
    Vector3 start;
    Quaternion heading;
    // Reads start and heading, so both must be set first.
    void Restart() {
        transform()->SetPositionAndRotation(start, heading);
        OnSpawned();  // also back in the updater's list
    }
    void DoUpdate() override {
        StraightProjectile::DoUpdate();
        // Squared lengths are compared, which avoids a square root. A step of kDt at speed 600 is
        // about 8.3 units, so a bolt that hits nothing has a flight of roughly 96 steps.
        if ((transform()->position() - start).sqrMagnitude() > 800.0f * 800.0f) Rehome();
    }
    void OnImpact() override { Rehome(); }

private:
    // Only moves the bolt. Unlike Restart it does not call OnSpawned, because it runs from the
    // bolt's own update or impact.
    void Rehome() { transform()->SetPositionAndRotation(start, heading); }
};

struct FightScene {
    // Declared first so that it is constructed before the constructor body creates any game
    // object.
    World world;
    ProjectileUpdater* updater = nullptr;
    std::vector<LoopingBolt*> bolts;

    FightScene() {
        // A fixed seed repeats the layout from run to run. Ships, rock, asteroids and bolts all
        // draw from this one generator in turn, so an extra draw anywhere shifts everything placed
        // after it.
        std::mt19937 rng(20261227);
        std::uniform_real_distribution<float> pos(-kExtent, kExtent), unit(-1, 1), scale(20, 60);
        std::vector<Vector3> targets;
        for (int i = 0; i < kShips; ++i) {
            GameObject* ship = GameObject::Create("ship");
            ship->set_layer(LayerMask::NameToLayer("Enemies"));
            ship->transform()->set_position({pos(rng), pos(rng), pos(rng)});
            ship->AddComponent<SphereCollider>()->set_radius(5);
            targets.push_back(ship->transform()->position());
        }
        // One mesh serves all the asteroids, which differ in position and scale.
        auto rock = bench::RockMesh(rng);
        for (int i = 0; i < kAsteroids; ++i) {
            GameObject* a = GameObject::Create("asteroid");
            a->set_layer(LayerMask::NameToLayer("BigMass"));
            a->transform()->set_position({pos(rng), pos(rng), pos(rng)});
            a->transform()->set_localScale(Vector3::one() * scale(rng));
            a->AddComponent<MeshCollider>()->set_sharedMesh(rock);
            targets.push_back(a->transform()->position());
        }
        // Exists before the bolts, since Restart below puts each of them in the updater's list.
        updater = GameObject::Create("Updater")->AddComponent<ProjectileUpdater>();
        const int layer = Weapon::ProjectileLayer(Team::Player, false);
        std::uniform_int_distribution<size_t> pick(0, targets.size() - 1);
        for (int i = 0; i < kProjectiles; ++i) {
            GameObject* go = GameObject::Create("bolt");
            go->set_layer(layer);
            auto* b = go->AddComponent<LoopingBolt>();
            b->start = {pos(rng), pos(rng), pos(rng)};
            // Half fly at something, as aimed fire does; the rest anywhere.
            const Vector3 d =
                i % 2 == 0 ? targets[pick(rng)] - b->start : Vector3{unit(rng), unit(rng), unit(rng)};
            b->heading = Quaternion::LookRotation(d.normalized(), Vector3::up());
            b->speed = 600;
            b->Restart();
            bolts.push_back(b);
        }
        world.StepFrames(2, kDt);
        // Measured frames call the updater directly and never step the world again, so this value
        // holds for all of them.
        Time::deltaTime = kDt;
    }
};

double UpdaterFrame(FightScene& s) {
    // Advanced by hand because no world step does it here, and before the clock starts.
    ++Time::frameCount;
    const auto t0 = std::chrono::steady_clock::now();
    s.updater->Update();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The same rays, each as the bolt casts it (from where it is, along its velocity, two frames of
// travel), straight into Bullet; nothing moves.
double BulletFrame(FightScene& s, long long& hits) {
    // Fetched before the clock starts, so only the rays and the reading of the bolts' transforms
    // are timed.
    btCollisionWorld& w = s.world.System<PhysicsWorld>().scene().world();
    const auto t0 = std::chrono::steady_clock::now();
    for (LoopingBolt* b : s.bolts) {
        const Vector3 o = b->transform()->position();
        const Vector3 d = b->transform()->forward() * (kDt * b->speed * b->RaycastAdvance);
        const btVector3 from(o.x, o.y, o.z), to(o.x + d.x, o.y + d.y, o.z + d.z);
        // Built anew for each ray, because the callback keeps the closest hit found so far and
        // would carry it into the next test.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        // Adds 0 or 1 to the caller's running total, so the figure printed at the end covers all
        // pairs, not one frame.
        hits += cb.hasHit();
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Takes the value at quantile q by nearest rank, sorting its own copy so the caller's order is
// kept. With 400 values, q = 0.5 gives index 200, 0.25 gives 100 and 1 gives 399. The vector must
// not be empty, or size() - 1 wraps around.
double At(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main() {
    RegisterGameTypes(TypeRegistry::Instance());
    // Installed before the scene is built, so that the world's Bullet allocations and frees go
    // through the same pair of functions.
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    FightScene s;
    for (int i = 0; i < 50; ++i) UpdaterFrame(s);  // warm: lists and buffers at working size
    long long hits = 0;
    const int pairs = 400;
    std::vector<double> ratios, updaterUs, bulletUs;
    long long updaterNews = 0, updaterBullet = 0;
    // The order flips each pair, so neither side always runs on a warmer cache. In even pairs
    // Bullet casts from where the updater has just left the bolts; in odd pairs it casts from
    // where the updater is about to find them.
    for (int i = 0; i < pairs; ++i) {
        double u, b;
        const long long n0 = bench::allocations, b0 = g_bulletAllocs;
        if (i % 2 == 0) {
            u = UpdaterFrame(s);
            // Added up before the Bullet pass, so that the raw rays' allocations are not charged
            // to the updater.
            updaterNews += bench::allocations - n0;
            updaterBullet += g_bulletAllocs - b0;
            b = BulletFrame(s, hits);
        } else {
            b = BulletFrame(s, hits);
            // Fresh snapshots, since n0 and b0 were taken before the Bullet pass that has just
            // run.
            const long long n1 = bench::allocations, b1 = g_bulletAllocs;
            u = UpdaterFrame(s);
            updaterNews += bench::allocations - n1;
            updaterBullet += g_bulletAllocs - b1;
        }
        // A ratio below 1 means the updater was the faster. These vectors may grow here, but both
        // counts have been read by now.
        ratios.push_back(u / b);
        updaterUs.push_back(u);
        bulletUs.push_back(b);
    }
    std::printf("%d projectiles, %d ships, %d mesh asteroids; %zu listed in the updater\n", kProjectiles,
                kShips, kAsteroids, s.updater->Count());
    std::printf(
        "paired updater / raw Bullet over %d pairs: median %.3f, quartiles %.3f-%.3f, range %.3f-%.3f "
        "(median frames %.1f us / %.1f us; %lld raw hits)\n",
        pairs, At(ratios, 0.5), At(ratios, 0.25), At(ratios, 0.75), At(ratios, 0), At(ratios, 1),
        At(updaterUs, 0.5), At(bulletUs, 0.5), hits);
    // Each pair holds exactly one updater frame, so dividing by pairs gives a per-frame figure.
    std::printf("updater heap allocations per frame: %.3f (+%.3f in Bullet)\n", double(updaterNews) / pairs,
                double(updaterBullet) / pairs);
    return 0;
}
