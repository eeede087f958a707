#pragma once
// Something drawn with materials: mesh, skinned mesh, line and trail renderers. Headless nothing
// is drawn; the materials, the enabled flag and the bounds are what the game reads and writes.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/Json.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"

namespace plat {

class LoadContext;
template <class T>
class TypeBuilder;

class Renderer : public Behaviour {
public:
    KORVANE_COMPONENT(Renderer)
    Renderer();
    ~Renderer() override;

    // The assigned materials, shared with every renderer that uses them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void set_sharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own copy of its first material, made on first use and named "NAME (Instance)";
    // changing it changes nothing else. nullptr when the renderer has no material.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();

    // Box around the drawn shape in the object's own space; bounds() is it in world space.
    Bounds localBounds;
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> Own(size_t slot);
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
    bool registered_ = false;
    friend class RenderSystem;
    int renderSlot_ = -1;  // places on the render system's lists
    int trailSlot_ = -1;
};

// Scene fields every renderer type has: "materials" (names), "material" (one name) and
// "bounds" ({"center": [x,y,z], "size": [x,y,z]} in the object's space).
bool ReadRendererMaterials(Renderer& r, const Json& j, LoadContext& ctx);
bool ReadRendererMaterial(Renderer& r, const Json& j, LoadContext& ctx);
bool ReadRendererBounds(Renderer& r, const Json& j, LoadContext& ctx);

template <class T>
void AddRendererFields(TypeBuilder<T>& t) {
    t.Custom("materials",
             [](T& r, const Json& j, LoadContext& ctx) { return ReadRendererMaterials(r, j, ctx); });
    t.Custom("material",
             [](T& r, const Json& j, LoadContext& ctx) { return ReadRendererMaterial(r, j, ctx); });
    t.Custom("bounds", [](T& r, const Json& j, LoadContext& ctx) { return ReadRendererBounds(r, j, ctx); });
}

}  // namespace plat
