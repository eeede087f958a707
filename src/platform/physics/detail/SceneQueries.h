#pragma once
// Ray casts, sphere casts and sphere overlaps against the simulation. Private.
#include <btBulletDynamicsCommon.h>

#include <span>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/SimObjects.h"

namespace plat::phys {

class PhysicsScene;

struct QueryFilter {
    uint32_t mask = 0xFFFFFFFFu;
    bool triggers = true;
};

class SceneQueries {
public:
    explicit SceneQueries(PhysicsScene& scene);

    // Nearest hit; false when nothing is hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f, RaycastHit* hit);
    // Every collider hit, once each, nearest first: the first out.size() into out, all into all
    // when given. Returns the count written to out (or the total when out is empty and all given).
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f,
                   std::span<RaycastHit> out, std::vector<RaycastHit>* all);
    // Sphere casts ignore colliders that overlap the sphere where it starts; the All form reports
    // them first, at distance 0, with the start point and the reversed direction.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, QueryFilter f,
                    RaycastHit* hit);
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, QueryFilter f,
                      std::span<RaycastHit> out, std::vector<RaycastHit>* all);
    // Colliders touching or inside the sphere, nearest surface first.
    int Overlap(const Vector3& center, float radius, QueryFilter f, std::span<Collider*> out, std::vector<Collider*>* all);
    bool CheckSphere(const Vector3& center, float radius, QueryFilter f);

    struct Hit {
        float distance;
        btVector3 point;
        btVector3 normal;
        ColliderSim* collider;
        int triangle;
    };
    struct Near {
        float distance;
        ColliderSim* collider;
    };

private:
    bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, float inflate, btVector3& from,
                    btVector3& dir, float& length);
    void CastRay(const btVector3& from, const btVector3& dir, float length, QueryFilter f, bool all);
    void CastSphere(const btVector3& from, float radius, const btVector3& dir, float length, QueryFilter f, bool all);
    void Walk(const btVector3& from, const btVector3& dir, float radius, float length, QueryFilter f, bool all);
    // The nearest-hit walk: boxes nearest first, none beyond the nearest hit so far.
    template <class RayWalkT>
    void WalkNearestFirst(RayWalkT& walk);
    void CollectOverlaps(const btVector3& center, float radius, QueryFilter f, bool stopAtFirst);
    int Emit(std::span<RaycastHit> out, std::vector<RaycastHit>* all);
    void Fill(const Hit& h, RaycastHit& out) const;

    PhysicsScene& scene_;
    std::vector<Hit> hits_;
    std::vector<Near> near_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    struct Pending {
        const btDbvtNode* node;
        float enter;
    };
    std::vector<Pending> rayStack_;
};

}  // namespace plat::phys
