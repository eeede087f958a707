/*
 * Holds the vertices and triangle indices of a mesh, with their bounding box computed once at
 * construction. The constructor does not check its input, so Validate is to be called beforehand
 * on data that may be malformed.
 */
#include "platform/physics/CollisionMesh.h"

#include <cmath>

namespace plat {

CollisionMesh::CollisionMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
    : vertices_(std::move(vertices)), triangles_(std::move(triangles)) {
    // Without vertices there is no first point to start from, and bounds_ keeps its default.
    if (!vertices_.empty()) {
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
}

bool CollisionMesh::Validate(std::span<const Vector3> vertices, std::span<const int> triangles, std::string& why) {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        why = "a mesh needs three indices per triangle and at least one triangle";
        return false;
    }
    for (const Vector3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            why = "a mesh vertex is not a finite number";
            return false;
        }
    }
    for (int i : triangles) {
        // With 8 vertices, indices 0 to 7 pass and 8 is refused.
        if (i < 0 || size_t(i) >= vertices.size()) {
            why = "a triangle index is outside the vertex list";
            return false;
        }
    }
    return true;
}

}  // namespace plat
