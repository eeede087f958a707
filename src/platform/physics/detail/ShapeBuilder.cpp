/*
 * Turns a scaled collider shape into the Bullet shape that stands for it. BuildShape switches on
 * the kind: primitives are made from the scaled sizes, while a mesh becomes either a convex hull
 * or a scaled wrapper round the tree from MeshTree. That tree is unscaled and cached on the mesh,
 * so colliders of different scale share it, and the mesh must outlive every wrapper that refers to
 * it.
 */
#include "platform/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>

#include "platform/physics/detail/BulletMath.h"

namespace plat::phys {
namespace {

// Triangle data in Bullet's form, built once per mesh and shared by its colliders.
struct MeshNative {
    explicit MeshNative(const CollisionMesh& m)
        : array(m.triangleCount(), const_cast<int*>(m.triangles().data()), int(3 * sizeof(int)), int(m.vertices().size()),
                const_cast<btScalar*>(&m.vertices()[0].x), int(sizeof(Vector3))),
          bvh(&array, true, true) {}
    // Declared before bvh, which takes its address while being constructed. It points into the
    // mesh's own index and vertex arrays instead of copying them.
    btTriangleIndexVertexArray array;
    btBvhTriangleMeshShape bvh;
};

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet as they are");

}  // namespace

btBvhTriangleMeshShape* MeshTree(const CollisionMesh& mesh) {
    auto& cache = mesh.nativeCache();
    if (!cache) cache = std::make_shared<MeshNative>(mesh);
    return &static_cast<MeshNative*>(cache.get())->bvh;
}

std::unique_ptr<btCollisionShape> BuildShape(const ScaledShape& s, const std::shared_ptr<const CollisionMesh>& mesh) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // Bullet keeps its margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min({0.04f, s.halfExtents.x, s.halfExtents.y, s.halfExtents.z}));
            return box;
        }
        case ColliderShape::Kind::Capsule: {
            // Bullet's capsule height leaves out the round ends: halfHeight 2 with radius 1 gives
            // h = 4 and a total length of 6.
            const float h = 2 * s.halfHeight;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, h);
            return std::make_unique<btCapsuleShape>(s.radius, h);
        }
        case ColliderShape::Kind::Mesh: {
            // A mesh without triangles stops here, because both branches below go on to read
            // vertex 0.
            if (!mesh || mesh->triangleCount() == 0) return nullptr;
            if (s.convex) {
                auto hull = std::make_unique<btConvexHullShape>(&mesh->vertices()[0].x, int(mesh->vertices().size()),
                                                                int(sizeof(Vector3)));
                hull->setLocalScaling(ToBt(s.meshScale));
                hull->setMargin(0);  // exact surfaces for queries
                return hull;
            }
            return std::make_unique<btScaledBvhTriangleMeshShape>(MeshTree(*mesh), ToBt(s.meshScale));
        }
    }
    return nullptr;
}

}  // namespace plat::phys
