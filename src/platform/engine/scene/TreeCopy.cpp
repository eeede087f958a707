/*
 * Copies an object tree in two passes. The first creates the objects and components, notes each
 * original with its copy in a CloneMap and lists the components whose fields are still to be
 * filled. The second walks that list and fills the fields, when a reference to any copied object
 * can already be mapped, even one later in the tree. An error in either pass deletes the partial
 * copy.
 */
#include "platform/engine/scene/TreeCopy.h"

#include <typeinfo>
#include <vector>

#include "platform/engine/scene/CloneMap.h"
#include "platform/engine/data/FieldRecords.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// A component whose fields are still to be copied. The pointers don't own anything, so both trees
// must outlive the list.
struct Pending {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

// Copies one object and, by recursion, its children. When it returns nullptr, map and pending
// still hold pointers into deleted copies, so the caller must drop them unused, as Make does.
std::unique_ptr<GameObject> CopyObjects(const GameObject& src, CloneMap& map, std::vector<Pending>& pending,
                                        std::string& error) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->set_tag(src.tag());
    dst->set_layer(src.layer());
    dst->SetActive(src.activeSelf());
    Transform* st = src.transform();
    Transform* dt = dst->transform();
    dt->set_localPosition(st->localPosition());
    dt->set_localRotation(st->localRotation());
    dt->set_localScale(st->localScale());
    map.Add(&src, dst.get());
    // The new object already has a transform, so it is paired here and the loop below skips the
    // original's.
    map.Add(st, dt);
    for (const auto& c : src.components()) {
        if (c.get() == st || c->destroyQueued()) continue;
        const Component& one = *c;
        // typeid on a reference gives the component's actual class, not Component, and that class
        // is what the registry is asked for.
        const TypeInfo* type = TypeRegistry::Instance().FindByType(std::type_index(typeid(one)));
        if (!type) {
            error = "object '" + src.name() + "' has a component of a type that is not registered (" +
                    std::string(typeid(one).name()) + ")";
            SceneBuilder::DeleteTree(std::move(dst));
            return nullptr;
        }
        auto made = type->create();
        Component* raw = made.get();
        raw->set_enabled(c->enabled());
        dst->AttachComponent(std::move(made));
        map.Add(c.get(), raw);
        pending.push_back({c.get(), raw, type});
    }
    for (Transform* child : st->children()) {
        if (child->gameObject()->destroyQueued()) continue;
        auto copy = CopyObjects(*child->gameObject(), map, pending, error);
        if (!copy) {
            // The failed call has deleted its own part. Each level deletes what it had built, so
            // nothing is left when the error reaches Make.
            SceneBuilder::DeleteTree(std::move(dst));
            return nullptr;
        }
        // The child's local pose is already copied, and it must stay local to the new parent.
        copy->transform()->SetParent(dt, false);
        copy.release();  // owned by the tree now
    }
    return dst;
}

}  // namespace

std::unique_ptr<GameObject> TreeCopy::Make(const GameObject& original, std::string& error) {
    CloneMap map;
    std::vector<Pending> pending;
    auto root = CopyObjects(original, map, pending, error);
    if (!root) return nullptr;
    // Fields once every object exists, so references can be remapped.
    FieldRecords* records = World::CurrentOrNull() ? &World::Current().System<FieldRecords>() : nullptr;
    LoadContext ctx("copy of '" + original.name() + "'");
    ctx.set_scope(root.get());
    for (const Pending& p : pending) {
        for (const FieldInfo& f : p.type->fields) {
            // Fields without a copy function are passed over here; recorded values, if there are
            // any, are loaded below.
            if (f.copy) f.copy(*p.from, *p.to, map);
        }
        // Without a world there are no records, and only the fields with a copy function are
        // carried over.
        if (!records) continue;
        if (auto values = records->Of(*p.from)) {
            ctx.set_current(p.to->gameObject());
            for (const auto& [field, value] : values->values) field->load(*p.to, value, ctx);
            // Sharing the record lets a copy of this copy load the same values again. It comes
            // after the loop because it moves the pointer the loop reads through.
            records->Share(*p.to, std::move(values));
        }
    }
    ctx.RunDeferred();
    // Errors from the field loads and from the deferred work gather in ctx, so this one check
    // covers both.
    if (!ctx.ok()) {
        error = ctx.AllErrors();
        SceneBuilder::DeleteTree(std::move(root));
        return nullptr;
    }
    return root;
}

}  // namespace plat
