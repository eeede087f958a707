#pragma once
// Components: the game's behaviour lives here, driven by the world's lifecycle.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/data/Value.h"

namespace plat {

class GameObject;
class Transform;
class Collider;
class Collision;
class World;
class MethodTable;
struct Method;
class TypeRegistry;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const override;
    void set_name(std::string n) override;
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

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

    // Methods callable by name (messages, delayed calls, UI and animation events, remote calls):
    // the ones its type binds when it registers.
    const MethodTable& methods() const;
    const Method* FindMethod(std::string_view name) const;
    bool HasMethod(std::string_view name) const { return FindMethod(name) != nullptr; }
    // Runs the named method with the arguments; false when this component has none by that name.
    // Arguments that do not fit are logged and the call is dropped.
    bool CallMethod(std::string_view name, CallArgs args = {});
    // A message: a method without parameters is called without the argument, as messages allow.
    void CallAsMessage(const Method& m, CallArgs args);

    // Routines and delayed calls, owned by this component.
    RoutineHandle StartCoroutine(Routine routine);
    // A callable returning a Routine (a capturing lambda, not called): it is moved into the
    // routine's frame, so its captures live as long as the routine.
    template <class F>
        requires std::same_as<std::invoke_result_t<std::decay_t<F>&>, Routine>
    RoutineHandle StartCoroutine(F&& f) {
        return StartCoroutine(Routine::Owning(std::forward<F>(f)));
    }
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

    bool destroyQueued() const { return destroyQueued_; }
    bool awakened() const { return awakened_; }
    // The concrete type, for lookups by type.
    const std::type_info& kind() const { return kind_ ? *kind_ : typeid(*this); }

    enum Hook : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

    using Match = bool (*)(const Component*);

protected:
    // For components that belong to their object for its whole life (transforms).
    void SetCannotBeDisabled() { canDisable_ = false; }
    GameObject* gameObject_ = nullptr;

private:
    friend class World;
    friend class GameObject;
    friend class DelayedCalls;
    friend class FrameLoop;
    // The lookups on the owning object, out of line so this header needs no GameObject.
    Component* FindOnObject(Match match) const;
    Component* FindInChildren(Match match, bool includeInactive) const;
    Component* FindInParent(Match match, bool includeInactive) const;
    void CollectOnObject(Match match, std::vector<Component*>& out) const;
    void CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const;
    unsigned unusedHooks_ = 0;
    int listIndex_[3] = {-1, -1, -1};
    long long ranPass_[3] = {-1, -1, -1};  // the list pass this component last ran in
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool destroyQueued_ = false;
    bool canDisable_ = true;
    int invokeHead_ = -1;  // this component's delayed calls, kept by the world
    const std::type_info* kind_ = nullptr;
    mutable const MethodTable* methods_ = nullptr;
    bool enabled_ = true;
};

// Kept apart for readability of game code: behaviours are the components with game logic.
class Behaviour : public Component {};

namespace detail {
// Whether a component is a T: its concrete type compared first, then what was learnt about that
// concrete type before, so lookups rarely cast. What is learnt is shared by all threads (a table
// per T of concrete types, each entry the type's address with the answer in its low bit, found by
// the address's hash): a world of hundreds of kinds costs one probe or two per test, and no
// thread carries a table of its own.
template <class T>
struct IsA {
    static constexpr size_t kSize = 128;
    static_assert(alignof(std::type_info) >= 2, "the answer lives in the address's low bit");
    static inline std::atomic<uintptr_t> learnt[kSize] = {};

    static bool Test(const Component* c) {
        const std::type_info& k = c->kind();
        if (&k == &typeid(T)) return true;
        if constexpr (std::is_final_v<T>) {
            return false;
        } else {
            const uintptr_t key = reinterpret_cast<uintptr_t>(&k);
            size_t i = size_t((key >> 4) * 0x9E3779B97F4A7C15ull >> 57);  // top 7 bits: 0..127
            for (size_t probes = 0; probes < kSize; ++probes, i = (i + 1) & (kSize - 1)) {
                uintptr_t e = learnt[i].load(std::memory_order_relaxed);
                if (e == 0) {
                    const bool is = dynamic_cast<const T*>(c) != nullptr;
                    // Another thread may take the slot first; then the next test learns again.
                    learnt[i].compare_exchange_strong(e, key | uintptr_t(is), std::memory_order_relaxed);
                    return is;
                }
                if ((e & ~uintptr_t(1)) == key) return (e & 1) != 0;
            }
            return dynamic_cast<const T*>(c) != nullptr;
        }
    }
    // Known to be a T: components convert directly, interfaces beside Component by a cast.
    static T* Cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    static std::vector<T*> CastAll(const std::vector<Component*>& found) {
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(Cast(c));
        return out;
    }
};
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    Component* c = FindOnObject(&detail::IsA<T>::Test);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    Component* c = FindInChildren(&detail::IsA<T>::Test, includeInactive);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    Component* c = FindInParent(&detail::IsA<T>::Test, includeInactive);
    return c ? detail::IsA<T>::Cast(c) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    std::vector<Component*> found;
    CollectOnObject(&detail::IsA<T>::Test, found);
    return detail::IsA<T>::CastAll(found);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    CollectInChildren(&detail::IsA<T>::Test, includeInactive, found);
    return detail::IsA<T>::CastAll(found);
}

}  // namespace plat

// Names a component type, once, for the type registry and logs; put in the public part of the
// class body. The type registers through the Register it declares (see TypeRegistry.h).
#define KORVANE_COMPONENT(T)                        \
    static constexpr const char* StaticTypeName() { \
        return #T;                                  \
    }                                               \
    const char* TypeName() const override {         \
        return StaticTypeName();                    \
    }                                               \
    static void Register(::plat::TypeRegistry& types);
