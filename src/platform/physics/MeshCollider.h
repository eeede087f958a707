#pragma once
// A triangle mesh: hollow and static-only in effect unless convex, when its convex hull is used.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace plat {

class MeshCollider : public Collider {
public:
    KORVANE_COMPONENT(MeshCollider)

    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    // A mesh of its own from triangle data; false (logged) when the data is unusable.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void set_convex(bool convex);

    // A mesh resource (content/resources/NAME.json with "vertices" and "triangles"), loaded
    // once per process and shared; nullptr (logged) when missing or malformed.
    static std::shared_ptr<const CollisionMesh> LoadMesh(std::string_view resource);

    ColliderShape shape() const override;

    // Scene files give "vertices" and "triangles" as separate fields; the mesh is made once both are read.
    std::vector<Vector3> pendingVertices_;
    std::vector<int> pendingTriangles_;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace plat
