/*
 * Builds objects around a transform, attaches and removes components, carries the active state
 * down the tree, delivers messages and searches by name, tag or type. The object owns its
 * components, and the transform made in the constructor comes first in that list. Until an object
 * is committed to a world, changes touch just its own data; afterwards attaching a component or
 * switching the active state also calls the world. The static searches read the current world and
 * return committed, active objects.
 */
#include "platform/engine/core/GameObject.h"

#include <algorithm>

#include "platform/engine/core/ChildSnapshot.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/MethodTable.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"

namespace plat {

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
    // The transform is wired up by hand, so it takes neither the version step nor the world call
    // of AttachComponent.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->kind_ = &typeid(Transform);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Records the concrete type once construction is complete; the typed lookups compare its
    // address before trying anything slower.
    raw->kind_ = &typeid(*raw);
    // The list may reallocate here, but the component itself stays in place, so the raw pointer
    // remains valid for the call below.
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (committed_ && world_) world_->OnComponentAdded(raw);
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the entry destroys the component, so the caller's pointer dangles afterwards.
    if (it != components_.end()) components_.erase(it);
    ++componentsVersion_;
}

// Refuses, changing nothing, once the object is committed or when asked to remove the transform.
bool GameObject::RemoveUnbuiltComponent(Component* c) {
    if (committed_ || c == transform_) return false;
    RemoveComponent(c);
    return true;
}

void GameObject::SetSceneOfTree(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_->children()) c->gameObject()->SetSceneOfTree(scene);
}

// Switching on an object under an inactive parent sets its own flag but leaves it inactive in the
// hierarchy, so no hook runs. When the parent is activated later, the walk below reads that flag
// and activates it then.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    bool now = active && (!p || p->gameObject()->activeInHierarchy());
    if (now != activeInHierarchy_) SetActiveInHierarchy(now);
}

void GameObject::SetActiveInHierarchy(bool active) {
    // Flags first for the whole subtree, so hooks see a consistent hierarchy.
    struct Walk {
        static void Set(GameObject* go, bool a) {
            // An object that is switched off itself keeps its whole branch inactive. With A
            // activated, B below it off and C below B on, B gets true && false and C gets false &&
            // true, so both stay inactive.
            go->activeInHierarchy_ = a && go->activeSelf_;
            for (Transform* c : go->transform_->children()) Set(c->gameObject(), go->activeInHierarchy_);
        }
    };
    // Must be read before the walk overwrites it, since the hooks depend on whether the effective
    // state really changed.
    bool was = activeInHierarchy_;
    Walk::Set(this, active);
    if (!committed_ || !world_ || was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        world_->RunAwakeAndEnable(this);
    } else {
        world_->RunDisable(this);
    }
}

// The active state is tested once, so a handler that deactivates the object does not stop the
// remaining components from being called. Disabled components receive messages too, and a
// component added by a handler is reached later in the same loop.
void GameObject::SendMessage(std::string_view method, CallArgs args) {
    if (!activeInHierarchy_) return;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (const Method* m = c->FindMethod(method)) c->CallAsMessage(*m, args);
    }
}

void GameObject::SendMessage(std::string_view method, const Value& arg) {
    if (std::holds_alternative<std::monostate>(arg)) {
        SendMessage(method, CallArgs{});
    } else {
        SendMessage(method, CallArgs(&arg, 1));
    }
}

// Parents are called before their children, and an inactive object cuts off its whole branch. The
// child list is copied after this object's own handlers have run, so their reparenting counts.
void GameObject::BroadcastMessage(std::string_view method, CallArgs args) {
    if (!activeInHierarchy_) return;
    SendMessage(method, args);
    const ChildSnapshot children(transform_->children());
    for (Transform* c : children) c->gameObject()->BroadcastMessage(method, args);
}

// A plain name matches at any depth, and so does the first part of a path such as "A/B". A leading
// slash demands an object without a parent: "/A/B" becomes "A/B", the root must be named A, and
// "B" is searched from its transform.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = World::Current();
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    bool rooted = !nameOrPath.empty() && nameOrPath[0] == '/';
    if (rooted) {
        nameOrPath.remove_prefix(1);
        // The first slash found was the leading one, so the split is computed again on the
        // shortened path.
        slash = nameOrPath.find('/');
        first = nameOrPath.substr(0, slash);
    }
    for (auto& go : w.objects()) {
        if (!go->committed_ || !go->activeInHierarchy() || go->name() != first) continue;
        if (slash == std::string_view::npos) {
            if (!rooted || !go->transform()->parent()) return go.get();
            continue;
        }
        if (go->transform()->parent() && rooted) continue;
        if (Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1))) {
            // An inactive target does not end the search; another object with the same first name
            // may still lead to an active one.
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& go : World::Current().objects()) {
        if (go->committed_ && go->activeInHierarchy() && go->tag() == tag && !go->destroyQueued_)
            return go.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : World::Current().objects()) {
        if (go->committed_ && go->activeInHierarchy() && go->tag() == tag && !go->destroyQueued_)
            out.push_back(go.get());
    }
    return out;
}

}  // namespace plat

namespace plat {

Component* GameObject::FindComponent(Match match) const {
    for (auto& c : components_) {
        if (!c->destroyQueued_ && match(c.get())) return c.get();
    }
    return nullptr;
}

// Depth first: this object, then one child's entire branch before the next child. Without
// includeInactive, an inactive object hides everything below it.
Component* GameObject::FindInChildren(Match match, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = FindComponent(match)) return c;
    for (Transform* child : transform_->children()) {
        if (Component* c = child->gameObject()->FindInChildren(match, includeInactive)) return c;
    }
    return nullptr;
}

Component* GameObject::FindInParent(Match match, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Inactive objects are skipped rather than ending the climb, so a lookup from an inactive
        // child still finds a component on its active parent.
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (Component* c = go->FindComponent(match)) return c;
    }
    return nullptr;
}

void GameObject::CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const {
    // The callback captures nothing; the output list reaches it through the context pointer.
    VisitInChildren(
        match, includeInactive, [](void* o, Component* c) { static_cast<std::vector<Component*>*>(o)->push_back(c); },
        &out);
}

// Walks the live component and child lists without a copy, so the callback must not add or remove
// components or reparent objects in this tree.
void GameObject::VisitInChildren(Match match, bool includeInactive, Visit visit, void* context) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (!c->destroyQueued_ && match(c.get())) visit(context, c.get());
    }
    for (Transform* child : transform_->children())
        child->gameObject()->VisitInChildren(match, includeInactive, visit, context);
}

}  // namespace plat
