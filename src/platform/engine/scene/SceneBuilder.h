#pragma once
// Turns scene and template JSON into object trees. Nothing half-built ever reaches the world:
// a tree is built, its references resolved, and only then handed over.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"

namespace plat {

struct TypeInfo;

class SceneBuilder {
public:
    // Children may nest this deep below a file's top-level object.
    static constexpr int kMaxObjectDepth = 48;

    // One object and its subtree, not yet in any world; nullptr after an error (see ctx).
    // asTemplateRoot: the object is a template's root, which its references are relative to.
    static std::unique_ptr<GameObject> BuildObject(const Json& j, LoadContext& ctx,
                                                   const std::string& parentPath,
                                                   bool asTemplateRoot = false);
    // {"objects": [...], "settings": {...}}: the roots, references resolved; false on any error.
    static bool BuildScene(const Json& doc, LoadContext& ctx, std::vector<std::unique_ptr<GameObject>>& roots,
                           Json* settings);
    // The same in steps, for loads spread over frames: BeginScene checks the document, BuildRoot
    // builds its i-th top-level object, FinishScene resolves references (and frees the trees on
    // an error).
    static bool BeginScene(const Json& doc, LoadContext& ctx, Json* settings);
    static void BuildRoot(const Json& doc, size_t index, LoadContext& ctx,
                          std::vector<std::unique_ptr<GameObject>>& roots);
    static bool FinishScene(LoadContext& ctx, std::vector<std::unique_ptr<GameObject>>& roots);
    // FinishScene in slices: resolves references until `deadline`. Done is false while some are
    // left; once done, the result is FinishScene's.
    static bool FinishSceneUntil(LoadContext& ctx, std::vector<std::unique_ptr<GameObject>>& roots,
                                 std::chrono::steady_clock::time_point deadline, bool& done);
    // Frees a tree that was never handed to a world.
    static void DeleteTree(std::unique_ptr<GameObject> root);
    static void DeleteTrees(std::vector<std::unique_ptr<GameObject>>& roots);
    // Applies {"field": value, ...} to a component.
    static void ApplyFields(Component& c, const TypeInfo& type, const Json& fields, LoadContext& ctx,
                            bool skipTypeKeys);
};

}  // namespace plat
