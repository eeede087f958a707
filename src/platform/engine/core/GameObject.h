#pragma once
// Scene objects: a name, tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/Value.h"

namespace plat {

class Component;
class Transform;
class Scene;
class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object in the active scene of the current world, active and awake.
    static GameObject* Create(std::string name = "GameObject");

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = (layer < 0 || layer > 31) ? 0 : layer; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> c);
    // Takes a component off an object that is still being built and has never woken (a template
    // instance a scene trims); false, and nothing done, once the object is committed.
    bool RemoveUnbuiltComponent(Component* c);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Into a caller's buffer, so a per-frame lookup allocates nothing once warm.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Into a caller's buffer, as GetComponents.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object (active objects only).
    // A method without parameters is called without the arguments.
    void SendMessage(std::string_view method, CallArgs args = {});
    void SendMessage(std::string_view method, const Value& arg);
    // The same, on this object and every active descendant.
    void BroadcastMessage(std::string_view method, CallArgs args = {});

    // Lookups over the current world (active objects only).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    World* world() const { return world_; }
    // Hooks have run; false while a scene or template is being built.
    bool committed() const { return committed_; }
    bool destroyQueued() const { return destroyQueued_; }
    // Bumped when a component is added or removed: lets others keep what they looked up.
    uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class ObjectStore;
    void SetActiveInHierarchy(bool active);
    void RemoveComponent(Component* c);
    void SetSceneOfTree(Scene* scene);

    using Match = Component::Match;
    Component* FindComponent(Match match) const;
    Component* FindInChildren(Match match, bool includeInactive) const;
    Component* FindInParent(Match match, bool includeInactive) const;
    void CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const;
    using Visit = void (*)(void* context, Component* found);
    void VisitInChildren(Match match, bool includeInactive, Visit visit, void* context) const;

    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    size_t worldIndex_ = size_t(-1);
    bool committed_ = false;
    bool destroyQueued_ = false;
    uint32_t componentsVersion_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
    Component* c = FindComponent(&detail::IsA<T>::Test);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_) {
        if (!c->destroyQueued_ && detail::IsA<T>::Test(c.get())) out.push_back(detail::IsA<T>::Cast(c.get()));
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    Component* c = FindInChildren(&detail::IsA<T>::Test, includeInactive);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(&detail::IsA<T>::Test, includeInactive, found);
    return detail::IsA<T>::CastAll(found);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    VisitInChildren(
        &detail::IsA<T>::Test, includeInactive,
        [](void* o, Component* c) { static_cast<std::vector<T*>*>(o)->push_back(detail::IsA<T>::Cast(c)); }, &out);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    Component* c = FindInParent(&detail::IsA<T>::Test, includeInactive);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}

}  // namespace plat
