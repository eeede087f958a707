/*
 * Builds object trees from scene and template JSON, with a LoadContext carrying the errors, ids,
 * current object and scope through every step. A scene goes through BeginScene, then BuildRoot for
 * each entry, then one of the Finish calls, and BuildScene runs that whole sequence at once.
 * BuildObject does the main work: it recurses through children and starts from a template's copy
 * where one is named. Mistakes are recorded and building goes on where it can, so one load can
 * report several. Once the context holds an error, finished trees are freed instead of returned.
 */
#include "platform/engine/scene/SceneBuilder.h"

#include <exception>
#include <set>

#include "platform/engine/data/FieldRecords.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/scene/TemplateCache.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/scene/TreeCopy.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// BuildObject reports a key outside this set as an error, so a new object key has to be added here
// as well as read.
const std::set<std::string, std::less<>> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                                        "active",     "position", "rotation", "scale",
                                                        "components", "children", "template", "overrides",
                                                        "unpack"};
const std::set<std::string, std::less<>> kOverrideKeys = {"path",     "type",     "fields", "name",
                                                          "tag",      "layer",    "active", "position",
                                                          "rotation", "scale",    "remove", "components"};
// ApplyOverride calls ApplyObjectProps when an entry has one of these keys, so the list must match
// the keys read there. A property missing here would be ignored in an entry that has no other
// property.
const char* const kPropKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

void AttachChild(GameObject* parent, std::unique_ptr<GameObject> child) {
    // The parent's transform keeps the child; ownership of the object passes to the tree.
    child->transform()->SetParent(parent->transform(), false);
    child.release();
}

// A missing key leaves the object's value as it is, which lets the same function fill a new object
// and change a template's copy. A bad value is recorded and the remaining keys are still applied.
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
        // Starting at -1 sends a failed read into the same range check as a number that is too
        // large: 31 passes, 32 is refused.
        int layer = -1;
        if (it->is_string())
            layer = Layers::NameToLayer(it->get<std::string>());
        else if (!FieldCodec<int>::Read(*it, layer, ctx))
            layer = -1;
        if (layer < 0 || layer > 31) {
            ctx.Error(it->is_string()
                          ? "unknown layer '" + it->get<std::string>() + "'"
                          : std::string("unknown layer: give a layer name or a number from 0 to 31"));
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
            ctx.Error("'position' must be [x, y, z] of finite numbers"), ok = false;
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
            ctx.Error("'scale' must be [x, y, z] of finite numbers"), ok = false;
    }
    return ok;
}

// A faulty entry is recorded and skipped, and the ones after it are still added.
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
        const std::string& type = cj["type"].get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info) {
            ctx.Error("unknown component type '" + type + "'");
            continue;
        }
        auto c = info->create();
        // Taken before the move, because `c` is empty once the object owns the component.
        Component& ref = *c;
        go.AttachComponent(std::move(c));
        // The entry itself serves as the field list, with "type" sitting among the fields, hence
        // `true` to skip that key.
        SceneBuilder::ApplyFields(ref, *info, cj, ctx, true);
    }
}

// Compares the exact type, so a component of a derived class does not match. With two components
// of one type, the first in the object's list is found.
Component* FindOfType(GameObject& go, const TypeInfo& info) {
    for (auto& c : go.components()) {
        const Component& one = *c;
        if (std::type_index(typeid(one)) == info.type) return c.get();
    }
    return nullptr;
}

// Tests for the key and not its value, so {"remove": false} also goes to ApplyRemoval, which
// reports it, and is not taken for a change.
bool IsRemoval(const Json& o) {
    return o.is_object() && o.contains("remove");
}

// The override's target inside the instance, or nullptr with the error recorded.
GameObject* OverrideTarget(GameObject& instance, const Json& o, LoadContext& ctx, std::string& opath) {
    // An override without a path means the instance's root.
    opath = ".";
    if (auto p = o.find("path"); p != o.end()) {
        if (!p->is_string()) {
            ctx.Error("override: 'path' must be a string");
            return nullptr;
        }
        opath = p->get<std::string>();
    }
    std::string why;
    // The instance is both scope and starting point, so "Gun" and "./Gun" are both looked up from
    // its root.
    GameObject* target = ctx.Resolve(&instance, &instance, opath, &why);
    if (!target) ctx.Error("override of '" + opath + "': " + why);
    return target;
}

// The component type an override names, or nullptr with the error recorded.
const TypeInfo* OverrideType(const Json& t, const std::string& opath, LoadContext& ctx) {
    if (!t.is_string()) {
        ctx.Error("override of '" + opath + "': 'type' must be a name");
        return nullptr;
    }
    const std::string& type = t.get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) ctx.Error("override of '" + opath + "': unknown component type '" + type + "'");
    return info;
}

// {"path": "Child", "remove": true} takes an object of the template out of the instance, and
// {"path": "Child", "type": "T", "remove": true} one of its components. They run on the bare
// copy, before the instance's own components and children are added, so nothing the file itself
// wrote can be taken away (and no reference still waiting to be resolved can point into it).
void ApplyRemoval(GameObject& instance, const Json& o, LoadContext& ctx) {
    // An extra key is recorded but does not stop the removal; the error makes BuildObject drop the
    // whole tree at its end.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() != "path" && it.key() != "type" && it.key() != "remove")
            ctx.Error("override: 'remove' takes only a path and a type, not '" + it.key() + "'");
    }
    if (!o["remove"].is_boolean() || !o["remove"].get<bool>()) return ctx.Error("override: 'remove' must be true");
    std::string opath;
    GameObject* target = OverrideTarget(instance, o, ctx, opath);
    if (!target) return;
    if (auto t = o.find("type"); t != o.end()) {
        const TypeInfo* info = OverrideType(*t, opath, ctx);
        if (!info) return;
        Component* comp = FindOfType(*target, *info);
        if (!comp) return ctx.Error("override: '" + opath + "' has no " + t->get<std::string>());
        if (!target->RemoveUnbuiltComponent(comp)) ctx.Error("override of '" + opath + "': cannot remove " + info->name);
        return;
    }
    // BuildObject still holds the root in its own unique_ptr, so freeing it here would free it
    // twice.
    if (target == &instance) return ctx.Error("override of '" + opath + "': the instance's root cannot be removed");
    // The order matters: the subtree leaves its parent first, so the parent keeps no link to it,
    // then its ids are dropped while the objects still exist, and then it is freed. The unique_ptr
    // takes back the ownership that had passed to the tree.
    target->transform()->SetParent(nullptr, false);
    ctx.Forget(*target);
    SceneBuilder::DeleteTree(std::unique_ptr<GameObject>(target));
}

// {"path": "Child", "active": false, "position": [...]} changes the instance's own objects;
// {"path": "Child", "type": "T", "fields": {...}} changes one of their components;
// {"path": "Child", "components": [...]} gives an object more components. Any of them may be
// given in one entry.
void ApplyOverride(GameObject& instance, const Json& o, LoadContext& ctx) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!kOverrideKeys.count(it.key())) ctx.Error("override: unknown key '" + it.key() + "'");
    }
    std::string opath;
    GameObject* target = OverrideTarget(instance, o, ctx, opath);
    if (!target) return;
    bool any = false;
    for (const char* k : kPropKeys) any = any || o.contains(k);
    if (any) ApplyObjectProps(*target, o, ctx);
    // References start from the current object, so it is switched to the target while components
    // or fields are read and put back afterwards for the rest of the build.
    GameObject* outer = ctx.current();
    // Components are added before "type" is looked up, so one entry can add a component of type T
    // to an object that has none and set further fields on it through "type" and "fields".
    if (auto c = o.find("components"); c != o.end()) {
        ctx.set_current(target);
        AddComponents(*target, *c, ctx);
        ctx.set_current(outer);
        any = true;
    }
    auto t = o.find("type");
    if (t == o.end()) {
        // "fields" without a type is an error even when the entry changes something else; an entry
        // that holds just a path is reported as having no effect.
        if (o.contains("fields"))
            ctx.Error("override of '" + opath + "': 'fields' needs a \"type\"");
        else if (!any)
            ctx.Error("override of '" + opath + "': nothing to change");
        return;
    }
    const TypeInfo* info = OverrideType(*t, opath, ctx);
    if (!info) return;
    Component* comp = FindOfType(*target, *info);
    if (!comp) return ctx.Error("override: '" + opath + "' has no " + t->get<std::string>());
    ctx.set_current(target);
    // Here the type stands beside "fields" and not inside it, so a "type" key within them is
    // looked up as a field like the others.
    if (auto f = o.find("fields"); f != o.end()) SceneBuilder::ApplyFields(*comp, *info, *f, ctx, false);
    ctx.set_current(outer);
}

// A fresh inert copy of a template's prototype, or nullptr with the error recorded.
std::unique_ptr<GameObject> FromTemplate(const Json& t, LoadContext& ctx) {
    if (!t.is_string()) {
        ctx.Error("'template' must be a name");
        return nullptr;
    }
    const std::string& tname = t.get_ref<const std::string&>();
    std::string error;
    // The cache is a system of the current world, so building from a template needs a world to
    // exist.
    const GameObject* proto = World::Current().System<TemplateCache>().Get(tname, error);
    if (!proto) {
        ctx.Error("template '" + tname + "' does not load: " + error);
        return nullptr;
    }
    // The instance is a copy, so overrides and added children leave the shared prototype
    // unchanged.
    auto go = TreeCopy::Make(*proto, error);
    if (!go) ctx.Error("template '" + tname + "' does not copy: " + error);
    return go;
}

}  // namespace

// Runs each key's loader on the component. A bad key or value is recorded and the next key is
// tried, so fields before and after it are still applied.
void SceneBuilder::ApplyFields(Component& c, const TypeInfo& type, const Json& fields, LoadContext& ctx,
                               bool skipTypeKeys) {
    if (!fields.is_object()) {
        ctx.Error("fields of " + type.name + " must be an object");
        return;
    }
    // Without a world the fields load all the same; they are just not noted.
    FieldRecords* records = World::CurrentOrNull() ? &World::Current().System<FieldRecords>() : nullptr;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (skipTypeKeys && key == "type") continue;
        // Handled ahead of the field lookup for every component type, so a field that a type
        // itself calls "enabled" cannot be reached from JSON.
        if (key == "enabled") {
            if (it->is_boolean())
                c.set_enabled(it->get<bool>());
            else
                ctx.Error("'enabled' must be a boolean");
            continue;
        }
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.name + " (fields: " + type.FieldNames() + ")");
            continue;
        }
        // A loader that throws on a value of the wrong type fails this load, not the game.
        try {
            f->load(c, *it, ctx);
        } catch (const std::exception& e) {
            ctx.Error("field '" + key + "': " + e.what());
            continue;
        }
        // Notes the JSON value of a field that has no `copy`. A loader that threw has already
        // moved on to the next key.
        if (!f->copy && records) records->Note(c, *f, *it);
    }
}

// The steps build on one another: template copy or new object, removals, id and properties,
// components, children, then the remaining overrides. Children come from recursive calls with this
// object's path as their parent path. The context's scope and current object are the caller's
// again on return, while its object path is not restored.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& j, LoadContext& ctx,
                                                      const std::string& parentPath, bool asTemplateRoot) {
    // With parent path "Ship" the name "Gun" gives "Ship/Gun"; at the top level it stays "Gun".
    auto pathOf = [&](const std::string& n) { return parentPath.empty() ? n : parentPath + "/" + n; };
    if (!j.is_object()) {
        ctx.set_objectPath(parentPath);
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    std::string name =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
    // A top-level object in a scene has depth 0 and each "children" level adds one, so depth 48 is
    // still built and 49 is refused. This also bounds the recursion.
    if (ctx.depth > kMaxObjectDepth) {
        ctx.set_objectPath(pathOf(name));
        ctx.Error("children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    // Kept for the end of the function. The early returns below come before the scope changes, so
    // they need no restoring.
    GameObject* outerScope = ctx.scope();
    GameObject* outerCurrent = ctx.current();

    const Json* overrides = nullptr;
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!j.contains("template") || !it->is_array()) {
            ctx.set_objectPath(pathOf(name));
            ctx.Error("'overrides' needs a template and an array");
        } else {
            overrides = &*it;
        }
    }
    if (auto t = j.find("template"); t != j.end()) {
        ctx.set_objectPath(pathOf(name));
        go = FromTemplate(*t, ctx);
        if (!go) return nullptr;
        if (overrides) {
            GameObject* outer = ctx.current();
            ctx.set_current(go.get());
            // First pass, removals alone. An entry that is not an object is reported here, and the
            // second pass skips it silently.
            for (const Json& o : *overrides) {
                if (!o.is_object()) ctx.Error("an override must be an object");
                else if (IsRemoval(o)) ApplyRemoval(*go, o, ctx);
            }
            ctx.set_current(outer);
        }
    } else {
        go = std::make_unique<GameObject>(name.empty() ? "GameObject" : name);
    }
    // A template's own references are relative to its root.
    if (asTemplateRoot) ctx.set_scope(go.get());
    ctx.set_current(go.get());

    // An entry without a name takes that of the template's copy, or "GameObject", so error paths
    // name the object as it was built.
    if (name.empty()) name = go->name();
    std::string path = pathOf(name);
    ctx.set_objectPath(path);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!kObjectKeys.count(it.key())) ctx.Error("unknown key '" + it.key() + "'");
    }
    // A parent path means a child and a scope means a template is being built; neither is the top
    // of a scene. The key is just checked here, and BuildRoot carries it out.
    if (j.contains("unpack") && (!parentPath.empty() || asTemplateRoot || ctx.scope() || !j.contains("template")))
        ctx.Error("'unpack' is for a template instance at the top of a scene");
    if (auto it = j.find("id"); it != j.end()) {
        // '/' separates the steps of a path, so in "#a/b" an id holding one could not be told from
        // a child's name.
        if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
            it->get_ref<const std::string&>().find('/') != std::string::npos) {
            ctx.Error("'id' must be a non-empty name without '/'");
        } else if (!ctx.AddId(it->get<std::string>(), go.get())) {
            ctx.Error("duplicate id '" + it->get<std::string>() + "'");
        }
    }
    // Runs on the finished copy, so values in the entry replace the template's.
    ApplyObjectProps(*go, j, ctx);

    if (auto it = j.find("components"); it != j.end()) AddComponents(*go, *it, ctx);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Error("'children' must be an array");
        } else {
            ++ctx.depth;
            for (const Json& cj : *it) {
                auto child = BuildObject(cj, ctx, path);
                // The recursive call leaves the child's path in the context; without this, later
                // errors of this object would name the child.
                ctx.set_objectPath(path);
                ctx.set_current(go.get());
                // A failed child is left out, and its recorded error makes this object fail below
                // as well.
                if (child) AttachChild(go.get(), std::move(child));
            }
            --ctx.depth;
        }
    }
    // Second pass, after the entry's own properties, components and children: an override can
    // reach those children too, and it wins. With "active": true in the entry and {"active":
    // false} as an override, the root ends up inactive. Among overrides of the same value the
    // later one wins.
    if (overrides) {
        for (const Json& o : *overrides) {
            if (o.is_object() && !IsRemoval(o)) ApplyOverride(*go, o, ctx);
        }
    }
    // Put back before the check, so success and failure leave the same scope and current object.
    ctx.set_scope(outerScope);
    ctx.set_current(outerCurrent);
    // Asks about the whole context and not just this object: after an error in the first root, the
    // second is still built, which collects its errors, and then freed. Forget comes first because
    // it needs the tree alive.
    if (!ctx.ok()) {
        ctx.Forget(*go);
        DeleteTree(std::move(go));
        return nullptr;
    }
    return go;
}

// Checks the document's outline and builds nothing. Errors already in the context make it fail
// too. `settings` may be null; otherwise it receives an empty object when the document has none.
bool SceneBuilder::BeginScene(const Json& doc, LoadContext& ctx, Json* settings) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("a scene needs an \"objects\" array");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "settings") ctx.Error("unknown key '" + it.key() + "'");
    }
    if (auto it = doc.find("settings"); it != doc.end() && !it->is_object())
        ctx.Error("'settings' must be an object");
    if (!ctx.ok()) return false;
    if (settings) *settings = doc.value("settings", Json::object());
    // No scope means absolute paths start from the scene's roots.
    ctx.set_scope(nullptr);
    return true;
}

// Needs a document that BeginScene accepted and an index within "objects". `roots` owns the new
// objects while the context's scene roots hold plain pointers to the same ones, so both lists must
// grow together.
void SceneBuilder::BuildRoot(const Json& doc, size_t index, LoadContext& ctx,
                             std::vector<std::unique_ptr<GameObject>>& roots) {
    ctx.set_current(nullptr);
    const Json& j = doc["objects"][index];
    auto go = BuildObject(j, ctx, "");
    if (!go) return;
    auto unpack = j.find("unpack");
    if (unpack == j.end()) {
        ctx.sceneRoots().push_back(go.get());
        roots.push_back(std::move(go));
        return;
    }
    // {"template": "FlightRig", "unpack": true}: the instance's children become top-level objects
    // of the scene, as if written there, and its root goes. Objects the game keeps by their root
    // (the pool keeps its own across loads) so stay what they were.
    const Transform* t = go->transform();
    if (!unpack->is_boolean() || !unpack->get<bool>()) {
        ctx.Error("'unpack' must be true");
    } else if (go->components().size() > 1) {
        ctx.Error("an unpacked template's root must carry no components");
    } else if (t->localPosition() != Vector3{} || t->localRotation() != Quaternion::identity() ||
               t->localScale() != Vector3{1, 1, 1}) {
        // The root's own placement is lost with it: a child at x = 1 under a root at x = 5 would
        // end up at 1 instead of 6.
        ctx.Error("an unpacked template's root must stay at the origin, unturned and unscaled");
    } else {
        // A copy of the list, since taking a child off its parent changes the original.
        const auto children = t->children();
        for (Transform* c : children) {
            // Each child must be detached before the root is freed, because DeleteTree takes along
            // whatever still hangs below it.
            c->SetParent(nullptr, false);
            ctx.sceneRoots().push_back(c->gameObject());
            roots.emplace_back(c->gameObject());
        }
    }
    // Reached after unpacking and after the errors above. In the first case the root stands alone
    // by now, so the children's ids still resolve and just the root's own id is dropped; in the
    // second the whole tree goes.
    ctx.Forget(*go);
    DeleteTree(std::move(go));
}

// Deferred work is skipped once there is an error, since trees it may refer to have been freed.
// Resolving can record errors itself, hence the second check. On failure `roots` comes back empty.
bool SceneBuilder::FinishScene(LoadContext& ctx, std::vector<std::unique_ptr<GameObject>>& roots) {
    // Otherwise an error from here on could be put down to the last object built.
    ctx.set_objectPath("");
    if (ctx.ok()) ctx.RunDeferred();
    if (!ctx.ok()) {
        DeleteTrees(roots);
        return false;
    }
    return true;
}

// Read `done` before the result: true with `done` false means that work is left, not that the
// scene is ready. Call it again with the same context and roots until `done` is set.
bool SceneBuilder::FinishSceneUntil(LoadContext& ctx, std::vector<std::unique_ptr<GameObject>>& roots,
                                   std::chrono::steady_clock::time_point deadline, bool& done) {
    ctx.set_objectPath("");
    // An existing error ends the work at once, so a failure recorded in an unfinished slice comes
    // out on the next call.
    done = !ctx.ok() || ctx.RunDeferredUntil(deadline);
    if (!done) return true;
    if (!ctx.ok()) {
        DeleteTrees(roots);
        return false;
    }
    return true;
}

// Goes on to the next root after a failed one, so the errors of all top-level objects are
// collected. `settings` may already be filled when the result is false.
bool SceneBuilder::BuildScene(const Json& doc, LoadContext& ctx,
                              std::vector<std::unique_ptr<GameObject>>& roots, Json* settings) {
    if (!BeginScene(doc, ctx, settings)) return false;
    for (size_t i = 0; i < doc["objects"].size(); ++i) BuildRoot(doc, i, ctx, roots);
    return FinishScene(ctx, roots);
}

// Children hang on the tree by plain pointers, so freeing the root alone would leak them. They are
// freed before their parent: for A with children B and C, and D below B, the order is D, B, C, A.
void SceneBuilder::DeleteTree(std::unique_ptr<GameObject> root) {
    if (!root) return;
    // Copied, so the loop does not depend on the parent's list while the children are being freed.
    const auto children = root->transform()->children();
    for (Transform* t : children) DeleteTree(std::unique_ptr<GameObject>(t->gameObject()));
    root.reset();
}

// Moving leaves null entries behind, which the clear removes, so the caller gets an empty list
// back.
void SceneBuilder::DeleteTrees(std::vector<std::unique_ptr<GameObject>>& roots) {
    for (auto& r : roots) DeleteTree(std::move(r));
    roots.clear();
}

}  // namespace plat
