/*
 * Makes new objects in the current world from template names or from live objects. A template name
 * is first turned into a prototype by the world's TemplateCache; a live object is used directly.
 * Both then go through Place, which copies the tree outside the world, sets its parent and pose,
 * and only then hands it to the world. A failure on the way is logged and gives nullptr.
 */
#include "platform/engine/scene/Templates.h"

#include <filesystem>
#include <memory>

#include "platform/engine/scene/Content.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/scene/TemplateCache.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/scene/TreeCopy.h"
#include "platform/engine/World.h"

namespace plat {

std::string Templates::PathOf(std::string_view name) {
    return Content::Dir() + "/templates/" + std::string(name) + ".json";
}

bool Templates::Exists(std::string_view name) {
    // The name is checked before a path is made from it, so a refused name never reaches the file
    // system.
    if (!Content::IsSafeName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

bool TemplateExists(std::string_view name) {
    return Templates::Exists(name);
}

const GameObject* Templates::Prototype(std::string_view name) {
    std::string error;
    const GameObject* p = World::Current().System<TemplateCache>().Get(name, error);
    // Logged on every call that fails, even when the cache answers with a failure it has kept.
    if (!p) Log::ErrorFormat("Template '{0}' couldn't be loaded: {1}", name, error);
    return p;
}

void Templates::ClearCache() {
    // Uses the lookups that may give null, so clearing with no world or no cache does nothing.
    if (World* w = World::CurrentOrNull()) {
        if (auto* cache = w->FindSystem<TemplateCache>()) cache->Clear();
    }
}

namespace {
// A null pos or rot leaves that part of the root's pose as the copy has it. The two are
// independent of each other.
GameObject* Place(const GameObject& original, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    std::string error;
    std::unique_ptr<GameObject> root = TreeCopy::Make(original, error);
    if (!root) {
        Log::ErrorFormat("'{0}' couldn't be instantiated: {1}", original.name(), error);
        return nullptr;
    }
    // Adopt takes the owning pointer, so the plain one is kept for Commit and for the caller.
    GameObject* raw = root.get();
    // The parent comes before the pose: position and rotation are world values, and attaching
    // afterwards would shift the object by the parent's own pose.
    if (parent) raw->transform()->SetParent(parent, false);
    if (pos) raw->transform()->set_position(*pos);
    if (rot) raw->transform()->set_rotation(*rot);
    World& w = World::Current();
    Scene* scene = parent ? parent->gameObject()->scene() : w.activeScene();
    w.Adopt(std::move(root), scene);
    // Commit comes last, when the tree has its parent, pose and scene.
    w.Commit(raw);
    return raw;
}

GameObject* FromTemplate(std::string_view name, Transform* parent, const Vector3* pos,
                         const Quaternion* rot) {
    const GameObject* proto = Templates::Prototype(name);
    return proto ? Place(*proto, parent, pos, rot) : nullptr;
}
}  // namespace

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    return FromTemplate(templateName, parent, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromTemplate(templateName, parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    if (parent) return Place(*original, parent, nullptr, nullptr);
    // A top-level copy stands where the original stands.
    const Vector3 pos = original->transform()->position();
    const Quaternion rot = original->transform()->rotation();
    // TreeCopy keeps only the local pose, which would misplace a copy of a child. An original at
    // local (1,0,0) under an unrotated, unscaled parent at (5,0,0) gets its copy at (6,0,0). Scale
    // isn't passed on, so the copy has the original's local scale without the parent's.
    return Place(*original, nullptr, &pos, &rot);
}

}  // namespace plat
