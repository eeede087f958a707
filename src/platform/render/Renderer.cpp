/*
 * Gives renderers their shared behaviour: joining and leaving the world's RenderSystem, holding
 * material slots, computing world bounds and reading these from scene data. Materials start out
 * shared, and a slot gets a private copy the first time material() or materials() asks for it.
 * materials_ and owned_ run in parallel and must keep the same length.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"
#include <nlohmann/json.hpp>

namespace plat {

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Covers a renderer destroyed without OnDisable having run; otherwise registered_ is already
    // false.
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
}

void Renderer::OnEnable() {
    if (!gameObject_ || !gameObject_->world()) return;
    gameObject_->world()->System<RenderSystem>().Add(this);
    registered_ = true;
}

void Renderer::OnDisable() {
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<RenderSystem>()) sys->Remove(this);
    }
    registered_ = false;
}

void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // New materials count as shared again, even if the old slots held private copies.
    owned_.assign(materials_.size(), false);
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

// Copies on first use: of two renderers sharing a material, the one that calls this gets an
// "(Instance)" copy and the other keeps the original. Later calls return the same copy. The slot
// must be in range.
std::shared_ptr<Material> Renderer::Own(size_t slot) {
    if (!materials_[slot]) return nullptr;
    if (!owned_[slot]) {
        auto copy = std::make_shared<Material>(*materials_[slot]);
        copy->name += " (Instance)";
        materials_[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return materials_[slot];
}

std::shared_ptr<Material> Renderer::material() {
    return materials_.empty() ? nullptr : Own(0);
}

// The returned list is a copy, but its materials are the renderer's own: editing one shows here,
// while replacing an entry does not.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Own(i);
    return materials_;
}

Bounds Renderer::bounds() const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 c = localBounds.center, e = localBounds.extents;
    // Starts from the transformed centre, so the box does not stretch to take in the world origin.
    Bounds b(m.MultiplyPoint3x4(c), Vector3::zero());
    // The three bits of i pick the signs: i = 5 is +x, -y, +z. All eight corners are needed
    // because rotation can make any of them the outermost; a unit cube turned 45 degrees about y
    // becomes about 1.41 wide.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y),
                       c.z + ((i & 4) ? e.z : -e.z)};
        b.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return b;
}

// Reads into a local list first, so bad data leaves the renderer's materials as they were.
bool ReadRendererMaterials(Renderer& r, const Json& j, LoadContext& ctx) {
    std::vector<std::shared_ptr<Material>> list;
    if (!FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(j, list, ctx)) return false;
    r.set_sharedMaterials(std::move(list));
    return true;
}

bool ReadRendererMaterial(Renderer& r, const Json& j, LoadContext& ctx) {
    std::shared_ptr<Material> m;
    if (!FieldCodec<std::shared_ptr<Material>>::Read(j, m, ctx)) return false;
    r.set_sharedMaterial(std::move(m));
    return true;
}

// Either key may be left out, but an unknown one fails the whole read, and localBounds is changed
// only on success.
bool ReadRendererBounds(Renderer& r, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return false;
    Vector3 center, size;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "center") {
            if (!FieldCodec<Vector3>::Read(*it, center, ctx)) return false;
        } else if (it.key() == "size") {
            if (!FieldCodec<Vector3>::Read(*it, size, ctx)) return false;
        } else {
            return false;
        }
    }
    r.localBounds = Bounds(center, size);
    return true;
}

}  // namespace plat
