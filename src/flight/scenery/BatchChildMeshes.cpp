/*
 * Merges the static meshes under an object into one mesh per material, once, at Start. Renderers
 * that qualify are sorted into groups by material, their geometry is appended in this object's
 * space, and each group with two or more parts becomes a child batch object. The source renderers
 * are switched off last, and only those whose geometry went into a batch.
 */
#include "flight/scenery/BatchChildMeshes.h"

#include <memory>
#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace plat;

namespace {

// Geometry gathered for one material, already in the batch object's space. A null material is a
// key like any other, so parts without one are grouped together.
struct MaterialBatch {
    std::shared_ptr<Material> material;
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Appends a mesh drawn with `toBatch` (its mesh space to the batch object's space).
void AppendMesh(MaterialBatch& batch, const Mesh& mesh, const Matrix4x4& toBatch) {
    // Normals by the inverse transpose, so a part scaled unevenly keeps its shading.
    const Matrix4x4 normals = toBatch.inverse().transpose();
    // Indices count from the mesh's own first vertex, so they are shifted by what the batch
    // already holds: after 24 vertices, index 3 becomes 27.
    const auto base = std::uint32_t(batch.vertices.size());
    for (const Mesh::Vertex& v : mesh.vertices())
        batch.vertices.push_back(
            {toBatch.MultiplyPoint3x4(v.position), normals.MultiplyVector(v.normal).normalized(), v.uv});
    // A mirrored part (negative determinant) turns its triangles' winding round.
    const Vector3 x = toBatch.MultiplyVector({1, 0, 0}), y = toBatch.MultiplyVector({0, 1, 0}),
                  z = toBatch.MultiplyVector({0, 0, 1});
    // A scale of (-1, 1, 1) gives x cross y = (0, 0, -1), whose dot with z is -1: triangle 0 1 2
    // is then written 0 2 1.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0;
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        batch.indices.push_back(base + idx[i]);
        batch.indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        batch.indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace

void BatchChildMeshes::Register(TypeRegistry& types) { plat::Register<BatchChildMeshes>(types); }

void BatchChildMeshes::Start() {
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren(renderers);
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::vector<MaterialBatch> groups;
    std::vector<MeshRenderer*> merged;
    for (MeshRenderer* r : renderers) {
        // The exact type name is compared, so kinds derived from MeshRenderer are skipped too.
        if (std::string_view(r->TypeName()) != "MeshRenderer" || !r->enabled() || !r->mesh() ||
            r->sharedMaterials().size() > 1)
            continue;
        const std::shared_ptr<Material> m = r->sharedMaterial();
        MaterialBatch* g = nullptr;
        // The group pointer is good for this pass of the loop only: a later emplace_back may move
        // the groups.
        for (MaterialBatch& b : groups)
            if (b.material == m) g = &b;
        if (!g) g = &groups.emplace_back(MaterialBatch{m, {}, {}});
        // Read from the right: mesh space through MeshToBounds to the renderer's space, then to
        // the world, then to this object's space.
        const Matrix4x4 toBatch = toLocal * r->transform()->localToWorldMatrix() *
                                  MeshRenderer::MeshToBounds(r->mesh()->bounds(), r->localBounds);
        AppendMesh(*g, *r->mesh(), toBatch);
        merged.push_back(r);
    }
    // One part of a material is already a single draw: merging it would only copy it.
    for (MaterialBatch& g : groups) {
        int parts = 0;
        for (MeshRenderer* r : merged) parts += r && r->sharedMaterial() == g.material;
        if (parts < 2) {
            // A nulled entry keeps its renderer on in the last loop. Only this material's entries
            // are cleared, so the counts of later groups hold.
            for (MeshRenderer*& r : merged)
                if (r && r->sharedMaterial() == g.material) r = nullptr;
            continue;
        }
        const std::string name = "Batch " + (g.material ? g.material->name : std::string("(no material)"));
        GameObject* go = GameObject::Create(name);
        // The vertices are relative to this object, so the batch hangs under it without keeping a
        // world pose of its own.
        go->transform()->SetParent(transform(), false);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->set_mesh(std::make_shared<const Mesh>(name, std::move(g.vertices), std::move(g.indices)));
        mr->set_sharedMaterial(g.material);
        batches_.emplace_back(go);
    }
    for (MeshRenderer* r : merged)
        if (r) r->set_enabled(false);
}
