#pragma once
// Scene queries and settings of the current world's physics.
#include <span>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace plat {

// Casts report each collider once, nearest first. The NonAlloc forms fill the caller's buffer
// with the nearest hits that fit and return how many they wrote; they allocate nothing once
// warmed up. Rays that start inside a collider do not hit it. Queries see colliders as of the
// last physics step or the first query of the frame, whichever came later, and at once after one
// was added or removed; SyncTransforms makes them see transform changes made since.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    using QTI = QueryTriggerInteraction;
    static constexpr QTI kGlobal = QTI::UseGlobal;
    static constexpr float kFar = Mathf::Infinity;

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kFar,
                        int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kFar,
                        int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kFar, int layerMask = DefaultRaycastLayers,
                        QTI triggers = kGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kFar, int layerMask = DefaultRaycastLayers,
                        QTI triggers = kGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kFar,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kFar,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kFar,
                               int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = kFar, int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);

    // A sphere swept along the ray. Colliders it overlaps where it starts: ignored by SphereCast,
    // reported first by the All and NonAlloc forms (distance 0, point at the origin).
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kFar, int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = kFar, int layerMask = DefaultRaycastLayers,
                           QTI triggers = kGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kFar,
                           int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kFar,
                                                 int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kFar, int layerMask = DefaultRaycastLayers,
                                                 QTI triggers = kGlobal);
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance = kFar,
                                  int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kFar,
                                  int layerMask = DefaultRaycastLayers, QTI triggers = kGlobal);

    // Colliders touching or inside the sphere, nearest surface first.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QTI triggers = kGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers, QTI triggers = kGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QTI triggers = kGlobal);
    // The first collider on the segment from start to end.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QTI triggers = kGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QTI triggers = kGlobal);

    static Vector3 gravity();
    static void set_gravity(const Vector3& g);
    // Whether queries asked to use the global setting report triggers (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool hit);
    // Whether rays hit mesh triangles from behind (default false).
    static bool queriesHitBackfaces();
    static void set_queriesHitBackfaces(bool hit);

    // The collision matrix of the current world, which starts as content/layers.json has it.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit i set when layer i collides with the given layer.
    static int GetLayerCollisionMask(int layer);

    static void SyncTransforms();
};

}  // namespace plat
