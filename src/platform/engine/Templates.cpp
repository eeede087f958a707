/*
 * Reads object templates from JSON, caches them by name and creates live objects from them.
 * Instantiate goes through Build, which gets the JSON, builds a detached tree, runs the deferred
 * work, places the tree and then hands it to the world with Adopt and Commit. A failure before
 * that deletes the tree and leaves the world without it.
 */
#include "platform/engine/Templates.h"

#include <filesystem>
#include <map>
#include <memory>

#include "platform/engine/Content.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/World.h"

namespace plat {
namespace {
std::map<std::string, std::unique_ptr<Json>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Json>, std::less<>> c;
    return c;
}
}  // namespace

std::string Templates::PathOf(std::string_view name) { return Content::Dir() + "/templates/" + std::string(name) + ".json"; }

bool Templates::Exists(std::string_view name) {
    if (!Content::IsSafeName(name)) return false;
    if (Cache().count(name)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

bool TemplateExists(std::string_view name) { return Templates::Exists(name); }

// Only successful parses are cached, so a missing or malformed file is tried again on the next
// call. The pointer belongs to the cache and ends with ClearCache.
const Json* Templates::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    if (!Content::IsSafeName(name)) {
        Log::ErrorFormat("Template name '{0}' is not a content name", name);
        return nullptr;
    }
    std::string text;
    std::string path = PathOf(name);
    if (!Content::ReadFile(path, text)) {
        Log::ErrorFormat("Template '{0}' not found ({1})", name, path);
        return nullptr;
    }
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::ErrorFormat("Template '{0}' is not valid JSON ({1})", name, path);
        return nullptr;
    }
    auto& slot = cache[std::string(name)];
    slot = std::make_unique<Json>(std::move(j));
    return slot.get();
}

void Templates::ClearCache() { Cache().clear(); }

namespace {
GameObject* Build(std::string_view name, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    const Json* tj = Templates::Get(name);
    if (!tj) return nullptr;
    LoadContext ctx("templates/" + std::string(name) + ".json");
    std::unique_ptr<GameObject> root = SceneBuilder::BuildObject(*tj, ctx, "", true);
    // Runs on the complete tree, and may itself report errors, hence the second look at the
    // context.
    if (root && ctx.ok()) ctx.RunDeferred();
    if (!root || !ctx.ok()) {
        Log::Error(ctx.AllErrors());
        SceneBuilder::DeleteTree(std::move(root));
        return nullptr;
    }
    GameObject* raw = root.get();
    if (parent) raw->transform()->SetParent(parent, false);
    // The position is in world space, so the parent has to be set first: under an unrotated,
    // unscaled parent at x = 10, a position of x = 12 is stored as local x = 2.
    if (pos) raw->transform()->set_position(*pos);
    if (rot) raw->transform()->set_rotation(*rot);
    World& w = World::Current();
    // A child joins its parent's scene, which need not be the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : w.activeScene();
    w.Adopt(std::move(root), scene);
    w.Commit(raw);
    return raw;
}
}  // namespace

GameObject* Instantiate(std::string_view templateName, Transform* parent) { return Build(templateName, parent, nullptr, nullptr); }

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(templateName, parent, &position, &rotation);
}

}  // namespace plat
