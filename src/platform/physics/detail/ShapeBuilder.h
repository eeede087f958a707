#pragma once
// Bullet shapes for scaled collider shapes. Private.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace plat::phys {

// nullptr when the shape has nothing to build from (a mesh collider without a mesh).
std::unique_ptr<btCollisionShape> BuildShape(const ScaledShape& s, const std::shared_ptr<const CollisionMesh>& mesh);
// The mesh's triangles in a tree for ray tests, built on first use and kept with the mesh.
btBvhTriangleMeshShape* MeshTree(const CollisionMesh& mesh);

}  // namespace plat::phys
