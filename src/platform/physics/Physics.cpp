/*
 * Forwards static calls to the physics scene of the current world, which is looked up on each
 * call, so nothing here holds on to a world. A query first brings that scene up to date through
 * Ready, then packs its layer mask and trigger choice into a filter, and then asks the scene's
 * query object. Overloads that take a Ray mostly unpack it and call the origin and direction form.
 * Settings and the collision matrix go to the scene without that update.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace plat {
namespace {

phys::PhysicsScene& Sim() { return World::Current().System<PhysicsWorld>().scene(); }

// The current world's scene, brought up to date for a query.
phys::PhysicsScene& Ready() {
    phys::PhysicsScene& s = Sim();
    // Must come before the query, or colliders would be tested where they stood at the last
    // update.
    s.SyncForQuery();
    return s;
}

// Takes the scene because UseGlobal is settled by that scene's own setting, read at the time of
// the query.
phys::QueryFilter Filter(const phys::PhysicsScene& s, int mask, QueryTriggerInteraction q) {
    // Collide gives true and Ignore gives false whatever the scene says; only UseGlobal looks at
    // queriesHitTriggers.
    const bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && s.queriesHitTriggers);
    // The cast keeps the bit pattern, so AllLayers, which is -1 as an int, becomes a mask with all
    // 32 bits set.
    return phys::QueryFilter{uint32_t(mask), triggers};
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QTI q) {
    auto& s = Ready();
    // Passes no hit to fill in, as only the yes or no is wanted.
    return s.queries().Raycast(origin, direction, maxDistance, Filter(s, layerMask, q), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QTI q) {
    auto& s = Ready();
    return s.queries().Raycast(origin, direction, maxDistance, Filter(s, layerMask, q), &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QTI q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QTI q) {
    auto& s = Ready();
    std::vector<RaycastHit> all;
    // The query can write to a caller's span or to a vector. This form gives an empty span and a
    // vector that grows as needed; RaycastNonAlloc does the reverse.
    s.queries().RaycastAll(origin, direction, maxDistance, Filter(s, layerMask, q), {}, &all);
    return all;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask, QTI q) {
    return RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QTI q) {
    // With no room for a hit the answer is 0 whatever the scene holds, so the lookup and update
    // are skipped.
    if (results.empty()) return 0;
    auto& s = Ready();
    return s.queries().RaycastAll(origin, direction, maxDistance, Filter(s, layerMask, q), results, nullptr);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI q) {
    auto& s = Ready();
    return s.queries().SphereCast(origin, radius, direction, maxDistance, Filter(s, layerMask, q), &hit);
}

// Calls the query directly instead of another overload, because the form with a separate origin
// and direction requires a hit to fill in.
bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QTI q) {
    auto& s = Ready();
    return s.queries().SphereCast(ray.origin, radius, ray.direction, maxDistance, Filter(s, layerMask, q), nullptr);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask, QTI q) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QTI q) {
    auto& s = Ready();
    std::vector<RaycastHit> all;
    // Same choice of output as in RaycastAll: an empty span, and the vector receives the hits.
    s.queries().SphereCastAll(origin, radius, direction, maxDistance, Filter(s, layerMask, q), {}, &all);
    return all;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance,
                                int layerMask, QTI q) {
    return SphereCastNonAlloc(ray.origin, radius, ray.direction, results, maxDistance, layerMask, q);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask, QTI q) {
    if (results.empty()) return 0;
    auto& s = Ready();
    return s.queries().SphereCastAll(origin, radius, direction, maxDistance, Filter(s, layerMask, q), results, nullptr);
}

// When no mask is given this covers every layer, including the one that raycasts skip by default;
// CheckSphere leaves that layer out unless asked.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask, QTI q) {
    auto& s = Ready();
    std::vector<Collider*> all;
    s.queries().Overlap(position, radius, Filter(s, layerMask, q), {}, &all);
    return all;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QTI q) {
    // An empty buffer returns 0 before the scene is touched, as in the casts.
    if (results.empty()) return 0;
    auto& s = Ready();
    return s.queries().Overlap(position, radius, Filter(s, layerMask, q), results, nullptr);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QTI q) {
    auto& s = Ready();
    return s.queries().CheckSphere(position, radius, Filter(s, layerMask, q));
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QTI q) {
    // The difference serves as both direction and length: from (0,0,0) to (0,3,4) it has magnitude
    // 5, which limits the ray to the segment.
    const Vector3 d = end - start;
    return Raycast(start, d, d.magnitude(), layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask, QTI q) {
    const Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

Vector3 Physics::gravity() { return Sim().gravity(); }
// These settings belong to the current world's scene, so a value set here does not carry over to
// another world.
void Physics::set_gravity(const Vector3& g) { Sim().SetGravity(g); }
bool Physics::queriesHitTriggers() { return Sim().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool hit) { Sim().queriesHitTriggers = hit; }
bool Physics::queriesHitBackfaces() { return Sim().queriesHitBackfaces; }
void Physics::set_queriesHitBackfaces(bool hit) { Sim().queriesHitBackfaces = hit; }

// The scene stores which layers collide, not which are ignored, so the flag is inverted here and
// again in GetIgnoreLayerCollision.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { Sim().SetLayerCollision(layer1, layer2, !ignore); }

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !Sim().matrix().Collides(layer1, layer2); }

// The result is a bit pattern: it is negative as an int when the layer collides with layer 31.
int Physics::GetLayerCollisionMask(int layer) { return int(Sim().matrix().Mask(layer)); }

// Calls Sync, not the SyncForQuery that queries use, so that transform changes made after the
// frame's first query are picked up too.
void Physics::SyncTransforms() { Sim().Sync(); }

}  // namespace plat
