/*
 * Turns parsed scene and template JSON into trees of GameObjects, and tears such trees down.
 * BuildScene hands each root to BuildObject, which recurses into templates and children and
 * applies properties, components, children and overrides in that order. Problems are collected in
 * the shared LoadContext, so one pass can report several, and an object is dropped when the
 * context is no longer ok. Children hang on the transform hierarchy by raw pointer, so a tree has
 * to be destroyed with DeleteTree.
 */
#include "platform/engine/SceneBuilder.h"

#include <set>

#include "platform/engine/Layers.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace plat {
namespace {

// A key outside this set is reported as an error, so a misspelt key fails the build instead of
// being ignored. A newly supported key has to be listed here too.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                        "position", "rotation", "scale",    "components",
                                                        "children", "template", "overrides"};

// The child's position, rotation and scale were read as values relative to its parent, so
// SetParent is told not to preserve the world pose.
void AttachChild(GameObject* parent, std::unique_ptr<GameObject> child) {
    // The parent's transform keeps the child; ownership of the object passes to the tree.
    child->transform()->SetParent(parent->transform(), false);
    child.release();
}

// Applies just the keys that are present, which lets a template instance change some properties
// and keep the rest. A bad value is reported and leaves that property as it was; the remaining
// keys are still read.
bool ApplyObjectProps(GameObject& go, const Json& j, LoadContext& ctx) {
    bool ok = true;
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            go.set_name(it->get<std::string>());
        else
            ctx.Error("'name' must be a string"), ok = false;
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            go.set_tag(it->get<std::string>());
        else
            ctx.Error("'tag' must be a string"), ok = false;
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Stays -1 for a value that is neither integer nor string, which then fails the range
        // check below, as 32 does.
        int layer = -1;
        if (it->is_number_integer())
            layer = it->get<int>();
        else if (it->is_string())
            layer = Layers::NameToLayer(it->get<std::string>());
        if (layer < 0 || layer > 31) {
            ctx.Error("unknown layer " + it->dump());
            ok = false;
        } else {
            go.set_layer(layer);
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            go.SetActive(it->get<bool>());
        else
            ctx.Error("'active' must be a boolean"), ok = false;
    }
    if (auto it = j.find("position"); it != j.end()) {
        Vector3 v;
        if (FieldCodec<Vector3>::Read(*it, v, ctx))
            go.transform()->set_localPosition(v);
        else
            ctx.Error("'position' must be [x, y, z]"), ok = false;
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quaternion q;
        if (FieldCodec<Quaternion>::Read(*it, q, ctx))
            go.transform()->set_localRotation(q);
        else
            ctx.Error("'rotation' must be [x, y, z] degrees or [x, y, z, w]"), ok = false;
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vector3 v;
        if (FieldCodec<Vector3>::Read(*it, v, ctx))
            go.transform()->set_localScale(v);
        else
            ctx.Error("'scale' must be [x, y, z]"), ok = false;
    }
    return ok;
}

void AddComponents(GameObject& go, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.Error("'components' must be an array");
        return;
    }
    for (const Json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("a component needs a \"type\"");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            ctx.Error("unknown component type '" + type + "'");
            continue;
        }
        auto c = info->create();
        // Taken before the move empties c, since the fields are loaded after the object has
        // received the component.
        Component& ref = *c;
        go.AttachComponent(std::move(c));
        SceneBuilder::ApplyFields(ref, *info, cj, ctx, true);
    }
}

}  // namespace

// Loads each key through the registered field of that name; a bad entry is reported and the loop
// goes on. "enabled" is handled before the lookup, so a registered field of that name is not
// reached. AddComponents passes skipTypeKeys because there "type" sits among the fields; in an
// override the fields have an object of their own.
void SceneBuilder::ApplyFields(Component& c, const TypeInfo& type, const Json& fields, LoadContext& ctx,
                               bool skipTypeKeys) {
    if (!fields.is_object()) {
        ctx.Error("fields of " + type.name + " must be an object");
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (skipTypeKeys && key == "type") continue;
        if (key == "enabled") {
            if (it->is_boolean())
                c.set_enabled(it->get<bool>());
            else
                ctx.Error("'enabled' must be a boolean");
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            continue;
        }
        f->load(c, *it, ctx);
    }
}

// Works in layers: the named template first, then this JSON applied to the object it returned.
// Paths for messages grow on the way down: parentPath "Canvas" and name "Title" give
// "Canvas/Title". Returns null on failure, after deleting what was built.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& j, LoadContext& ctx,
                                                      const std::string& parentPath, bool asTemplateRoot) {
    if (!j.is_object()) {
        ctx.set_objectPath(parentPath);
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
    std::unique_ptr<GameObject> go;
    // Remembered so the caller's scope can be put back once a template root has installed its own.
    GameObject* outerScope = ctx.scope();

    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            ctx.set_objectPath(parentPath + "/" + name);
            ctx.Error("'template' must be a name");
            return nullptr;
        }
        std::string tname = t->get<std::string>();
        const Json* tj = Templates::Get(tname);
        if (!tj) {
            ctx.set_objectPath(parentPath.empty() ? name : parentPath + "/" + name);
            ctx.Error("unknown template '" + tname + "'");
            return nullptr;
        }
        go = BuildObject(*tj, ctx, parentPath, true);
        if (!go) return nullptr;
    } else {
        go = std::make_unique<GameObject>(name.empty() ? "GameObject" : name);
    }
    // A template's own references are relative to its root.
    if (asTemplateRoot) ctx.set_scope(go.get());

    if (name.empty()) name = go->name();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.set_objectPath(path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!kObjectKeys.count(it.key())) ctx.Error("unknown key '" + it.key() + "'");
    }
    ApplyObjectProps(*go, j, ctx);

    if (auto it = j.find("components"); it != j.end()) AddComponents(*go, *it, ctx);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Error("'children' must be an array");
        } else {
            for (const Json& cj : *it) {
                auto child = BuildObject(cj, ctx, path);
                // The recursive call left the context pointing at the child, so later errors here
                // would carry the wrong path.
                ctx.set_objectPath(path);
                if (child) AttachChild(go.get(), std::move(child));
            }
        }
    }
    // Overrides wait until the children exist, so a path can reach those from the template and
    // those added by this object.
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!j.contains("template") || !it->is_array()) {
            ctx.Error("'overrides' needs a template and an array");
        } else {
            for (const Json& o : *it) {
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
                    ctx.Error("an override needs a \"type\"");
                    continue;
                }
                std::string opath =
                    o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : ".";
                GameObject* target = ctx.Resolve(go.get(), opath);
                std::string type = o["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Instance().Find(type);
                if (!target || !info) {
                    ctx.Error("override of '" + opath + "' " + type + ": no such object or type");
                    continue;
                }
                Component* comp = nullptr;
                for (auto& c : target->components()) {
                    const Component& held = *c;
                    // Compares the exact type: a component of a derived class doesn't match, and
                    // of two with the same type the first is taken.
                    if (std::type_index(typeid(held)) == info->type) {
                        comp = c.get();
                        break;
                    }
                }
                if (!comp) {
                    ctx.Error("override: '" + opath + "' has no " + type);
                    continue;
                }
                if (auto f = o.find("fields"); f != o.end()) ApplyFields(*comp, *info, *f, ctx, false);
            }
        }
    }
    ctx.set_scope(outerScope);
    // The context is shared by the whole load, so a failing child also brings down its parent, and
    // objects built later come back null too. They are still walked, which collects their errors.
    if (!ctx.ok()) {
        DeleteTree(std::move(go));
        return nullptr;
    }
    return go;
}

// When building fails, roots is emptied, including anything the caller had put there before.
// settings may be null; otherwise it is filled before the objects are built, so it can be set even
// though the result is false.
bool SceneBuilder::BuildScene(const Json& doc, LoadContext& ctx,
                              std::vector<std::unique_ptr<GameObject>>& roots, Json* settings) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("a scene needs an \"objects\" array");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "settings") ctx.Error("unknown key '" + it.key() + "'");
    }
    if (settings) *settings = doc.value("settings", Json::object());
    ctx.set_scope(nullptr);
    for (const Json& oj : doc["objects"]) {
        auto go = BuildObject(oj, ctx, "");
        if (go) {
            ctx.sceneRoots().push_back(go.get());
            roots.push_back(std::move(go));
        }
    }
    ctx.set_objectPath("");
    // Deferred work waits until all roots are built, so it can refer to objects further down the
    // document. Errors it reports are caught by the check that follows.
    if (ctx.ok()) ctx.RunDeferred();
    if (!ctx.ok()) {
        DeleteTrees(roots);
        return false;
    }
    return true;
}

// Destroys children before their parent, taking back the ownership that AttachChild released. Null
// is accepted.
void SceneBuilder::DeleteTree(std::unique_ptr<GameObject> root) {
    if (!root) return;
    // A copy, so the loop doesn't depend on the parent's list while the children are being
    // destroyed.
    const auto children = root->transform()->children();
    for (Transform* t : children) DeleteTree(std::unique_ptr<GameObject>(t->gameObject()));
    root.reset();
}

void SceneBuilder::DeleteTrees(std::vector<std::unique_ptr<GameObject>>& roots) {
    for (auto& r : roots) DeleteTree(std::move(r));
    roots.clear();
}

}  // namespace plat
