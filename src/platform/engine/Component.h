#pragma once
// Components: the game's behaviour lives here, driven by the world's lifecycle.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Message.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace plat {

class GameObject;
class Transform;
class Collider;
class Collision;
class World;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lookups on the owning object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle hooks, all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { unusedHooks_ |= kUpdate; }
    virtual void LateUpdate() { unusedHooks_ |= kLateUpdate; }
    virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Methods callable by name: messages, delayed calls, animation events.
    void RegisterMethod(std::string name, std::function<void()> fn);
    void RegisterMethod(std::string name, std::function<void(const MessageArg&)> fn);
    template <class C>
    void RegisterMethod(std::string name, void (C::*m)()) {
        C* self = static_cast<C*>(this);
        RegisterMethod(std::move(name), std::function<void()>([self, m] { (self->*m)(); }));
    }
    // Runs the named method; false when this component has none by that name.
    bool CallMethod(std::string_view name, const MessageArg& arg = {});
    bool HasMethod(std::string_view name) const;

    // Routines and delayed calls, owned by this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // The registered type name, for logs.
    virtual const char* TypeName() const { return "Component"; }

    // --- used by the world ---
    enum Hook : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    unsigned unusedHooks_ = 0;
    int listIndex_[3] = {-1, -1, -1};
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool destroyQueued_ = false;
    bool canDisable_ = true;
    GameObject* gameObject_ = nullptr;

private:
    struct Method {
        std::string name;
        std::function<void(const MessageArg&)> fn;
    };
    // Shared, so a call holds its method without copying it while the method registers others.
    std::vector<std::shared_ptr<const Method>> methods_;
    bool enabled_ = true;
};

// Kept apart for readability of game code: behaviours are the components with game logic.
class Behaviour : public Component {};

}  // namespace plat

// Names a component type for logs; put inside the class body.
#define KORVANE_COMPONENT(T) \
    const char* TypeName() const override { return #T; }

#include "platform/engine/GameObject.h"
