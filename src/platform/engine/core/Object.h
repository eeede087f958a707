#pragma once
// Base of everything that lives in a world, and the handles that notice when it is gone.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace plat {

// Generation counters per slot: a handle is live while its slot still has its generation.
// One table for the process, on purpose: slots are unique across worlds, so a handle can never
// read as an object of another world, and objects may be built before they join a world.
class ObjectTable {
public:
    static void Acquire(uint32_t& slot, uint32_t& generation);
    static void Release(uint32_t slot);
    static bool Alive(uint32_t slot, uint32_t generation) {
        const auto& g = generations_;
        return slot < g.size() && g[slot] == generation;
    }

private:
    friend class Object;
    static inline std::vector<uint32_t> generations_{0};  // slot 0 is never handed out
    static inline std::vector<uint32_t> free_;
    static inline int nextInstanceId_ = 1;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component's name is its object's.
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string n) { name_ = std::move(n); }
    int GetInstanceID() const { return instanceId_; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    bool alive() const { return ObjectTable::Alive(slot_, generation_); }

protected:
    std::string name_;

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
};

// A handle that reads as null once its target is destroyed. Cheap to copy; no allocation.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p_) {
            slot_ = p_->slot();
            gen_ = p_->generation();
        }
    }
    // Only towards a base type; the other way is RefCast, which checks.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (p_ && ObjectTable::Alive(slot_, gen_)) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    // Set to an object that has since been destroyed (a plain null handle is not expired).
    bool expired() const { return p_ && !ObjectTable::Alive(slot_, gen_); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* p_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// A handle of another type to the same object: null unless the object is a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace plat
