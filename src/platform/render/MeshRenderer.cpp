/*
 * Holds a mesh together with the name it was asked for, and works out the transform that fits the
 * mesh into the renderer's bounds. Scene data comes in through the "mesh" field, which takes the
 * same path as a call to set_mesh by name.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {

void MeshRenderer::set_mesh(std::string name) {
    std::shared_ptr<const Mesh> m = Mesh::Load(name);
    if (!m && !name.empty()) Log::WarningFormat("No mesh '{0}': drawn as its bounds box", name);
    set_mesh(std::move(m));
    // Must follow the call above, which overwrites meshName_ with the mesh's own name, or clears
    // it when nothing was found.
    meshName_ = std::move(name);
}

void MeshRenderer::set_mesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    meshName_ = mesh_ ? mesh_->name() : std::string();
    const Vector3 size = localBounds.size();
    // Bounds with any size are kept, so a second mesh is fitted to the bounds the first one left.
    if (mesh_ && size.x == 0 && size.y == 0 && size.z == 0) localBounds = mesh_->bounds();
}

Matrix4x4 MeshRenderer::MeshToBounds(const Bounds& mesh, const Bounds& bounds) {
    const Vector3 m = mesh.size(), b = bounds.size();
    const float longest = std::max({m.x, m.y, m.z});
    const float target = std::max({b.x, b.y, b.z});
    // A mesh of 2 x 4 x 1 in bounds of 1 x 2 x 8 gets 8 / 4 = 2. If either has no size the scale
    // stays 1, which avoids a division by zero.
    const float s = longest > 0 && target > 0 ? target / longest : 1.0f;
    return Matrix4x4::TRS(bounds.center - mesh.center * s, Quaternion::identity(), {s, s, s});
}

void MeshRenderer::Register(TypeRegistry& types) {
    plat::Register<MeshRenderer>(types, [](TypeBuilder<MeshRenderer>& t) {
        AddRendererFields(t);
        t.Custom("mesh", [](MeshRenderer& r, const Json& j, LoadContext&) {
            if (!j.is_string()) return false;
            r.set_mesh(j.get<std::string>());
            return true;
        });
    });
}

}  // namespace plat
