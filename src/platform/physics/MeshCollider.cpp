/*
 * Gives a mesh collider its triangles from a shared mesh, from arrays passed in code or from scene
 * fields, and describes the result to the physics side through shape(). Raw triangle data must
 * pass CollisionMesh::Validate before a mesh is built from it. New meshes are stored by
 * set_sharedMesh, which ends in ShapeChanged, as does a real change of convexity.
 */
#include "platform/physics/MeshCollider.h"

#include <map>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"
#include "platform/physics/detail/SetterField.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

bool ReadMeshField(MeshCollider& m, LoadContext& ctx) {
    // Runs after either field is read, in whichever order they come. The first call finds the
    // other array still empty and reports success without building anything.
    if (m.pendingVertices_.empty() || m.pendingTriangles_.empty()) return true;  // the other one comes later
    std::string why;
    // Checked here, ahead of the same check in SetMesh, so that the reason reaches the load
    // context and the field fails to load.
    if (!CollisionMesh::Validate(m.pendingVertices_, m.pendingTriangles_, why)) {
        ctx.Error("MeshCollider: " + why);
        return false;
    }
    m.SetMesh(std::move(m.pendingVertices_), std::move(m.pendingTriangles_));
    // Leaves both arrays empty, so that a later read of one field waits for its partner instead of
    // pairing with old data.
    m.pendingVertices_.clear();
    m.pendingTriangles_.clear();
    return true;
}

}  // namespace

void MeshCollider::set_sharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    std::string why;
    // Bad data leaves the current mesh in place.
    if (!CollisionMesh::Validate(vertices, triangles, why)) {
        Refuse(why.c_str());
        return false;
    }
    set_sharedMesh(std::make_shared<CollisionMesh>(std::move(vertices), std::move(triangles)));
    return true;
}

void MeshCollider::set_convex(bool convex) {
    // Setting the same value again must not cost a shape change.
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    s.convex = convex_;
    return s;
}

std::shared_ptr<const CollisionMesh> MeshCollider::LoadMesh(std::string_view resource) {
    // Holds a strong reference to each mesh, so a loaded one stays for the rest of the process.
    // Failures are not stored, so a later call tries the resource again.
    static std::map<std::string, std::shared_ptr<const CollisionMesh>, std::less<>> cache;
    if (auto it = cache.find(resource); it != cache.end()) return it->second;
    auto j = Resources::LoadJson(resource);
    if (!j) return nullptr;  // logged by Resources
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    LoadContext ctx{std::string(resource)};
    std::string why = "needs \"vertices\" and \"triangles\"";
    // The order matters: each && stops at the first failure, so the fields are read only once both
    // are known to exist, and Validate sees only arrays that were read in full.
    const bool ok = j->is_object() && j->contains("vertices") && j->contains("triangles") &&
                    FieldCodec<std::vector<Vector3>>::Read((*j)["vertices"], vertices, ctx) &&
                    FieldCodec<std::vector<int>>::Read((*j)["triangles"], triangles, ctx) &&
                    CollisionMesh::Validate(vertices, triangles, why);
    if (!ok) {
        Log::Error("Mesh resource '" + std::string(resource) + "': " + why);
        return nullptr;
    }
    auto mesh = std::make_shared<const CollisionMesh>(std::move(vertices), std::move(triangles));
    cache.emplace(std::string(resource), mesh);
    return mesh;
}

void MeshCollider::Register(TypeRegistry& types) {
    plat::Register<MeshCollider>(types, [](TypeBuilder<MeshCollider>& t) {
        phys::SetterField<bool>(t, "isTrigger", &Collider::set_isTrigger);
        phys::SetterField<bool>(t, "convex", &MeshCollider::set_convex);
        // A resource that cannot be loaded fails the field and leaves the collider's mesh as it
        // was.
        t.Custom("mesh", [](MeshCollider& m, const Json& j, LoadContext&) {
            if (!j.is_string()) return false;
            auto mesh = MeshCollider::LoadMesh(j.get<std::string>());
            if (!mesh) return false;
            m.set_sharedMesh(std::move(mesh));
            return true;
        });
        t.Custom("vertices", [](MeshCollider& m, const Json& j, LoadContext& ctx) {
            return FieldCodec<std::vector<Vector3>>::Read(j, m.pendingVertices_, ctx) &&
                   ReadMeshField(m, ctx);
        });
        t.Custom("triangles", [](MeshCollider& m, const Json& j, LoadContext& ctx) {
            return FieldCodec<std::vector<int>>::Read(j, m.pendingTriangles_, ctx) && ReadMeshField(m, ctx);
        });
    });
}

}  // namespace plat
