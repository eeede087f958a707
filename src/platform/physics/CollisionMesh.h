#pragma once
// Triangle data for mesh colliders: shared between colliders, immutable once made.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace plat {

class CollisionMesh {
public:
    // Three indices per triangle. A front face winds clockwise seen from outside.
    CollisionMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    // Checks the data a mesh would be made from; false with a reason when it is unusable.
    static bool Validate(std::span<const Vector3> vertices, std::span<const int> triangles, std::string& why);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return int(triangles_.size() / 3); }
    const Bounds& localBounds() const { return bounds_; }

    // Simulation data built from this mesh on first use, kept with it.
    std::shared_ptr<void>& nativeCache() const { return native_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    Bounds bounds_;
    mutable std::shared_ptr<void> native_;
};

}  // namespace plat
