#pragma once
// Closest points and bounds of collider shapes, in plain vector math.
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace plat::phys {

// A collider's shape with its object's scale applied, in a frame centred on the collider's centre.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
    float radius = 0;       // sphere, capsule
    Vector3 halfExtents;    // box
    float halfHeight = 0;   // capsule: half the length of its inner segment
    int axis = 1;           // capsule: 0 x, 1 y, 2 z
    const CollisionMesh* mesh = nullptr;
    Vector3 meshScale{1, 1, 1};
    bool convex = false;
};

struct ShapePose {
    Vector3 position;
    Quaternion rotation;
};

// Applies a scale (its absolute value, per axis) to a shape; center receives the scaled centre.
ScaledShape ScaleShape(const ColliderShape& shape, const Vector3& scale, Vector3& center);
// The frame of the scaled shape of a collider whose transform has this pose and scale.
ShapePose PoseOf(const Vector3& position, const Quaternion& rotation, const Vector3& scaledCenter);

// The point of the shape nearest to p (all in the shape's frame); p itself when p lies inside a
// solid shape. Mesh surfaces are hollow unless the mesh is convex.
Vector3 ClosestPointLocal(const ScaledShape& s, const Vector3& p);
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);

Bounds WorldBounds(const ScaledShape& s, const ShapePose& pose);

// Where a ray (unit direction) first enters a solid primitive within maxT, with the surface
// normal there; false when it misses or starts inside. Meshes are not handled here.
bool RayPrimitive(const ScaledShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t, Vector3& normal);
// The same for a sphere of the given radius swept along the ray: t is where its centre is at
// first touch, the normal points from the shape toward that centre.
bool SweepSpherePrimitive(const ScaledShape& s, float radius, const Vector3& origin, const Vector3& dir, float maxT,
                          float& t, Vector3& normal);
bool SweepSphereTriangle(const Vector3& a, const Vector3& b, const Vector3& c, float radius, const Vector3& origin,
                         const Vector3& dir, float maxT, float& t, Vector3& normal);
bool RaySphere(const Vector3& center, float radius, const Vector3& origin, const Vector3& dir, float maxT, float& t,
               Vector3& normal);

}  // namespace plat::phys
