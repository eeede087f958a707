#pragma once
// State that the game reaches through a static name (Pool::Instance, Intro::hasRun, ...) but
// that belongs to one world: each world holds its own value, made from the default on first use.
//   static inline plat::PerWorld<Pool*> Instance{nullptr};
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/WorldContext.h"

namespace plat {

// A world's values, by slot number. Values go in the reverse order of their creation.
class SlotTable {
public:
    SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;
    ~SlotTable() { Clear(); }

    void* Find(int id) const { return size_t(id) < values_.size() ? values_[size_t(id)] : nullptr; }
    void* Put(int id, void* value, void (*destroy)(void*));
    void Clear();

    // Slot numbers are handed out once per PerWorld declaration, at start-up.
    static int AllocateId();

private:
    std::vector<void*> values_;
    std::vector<std::pair<void*, void (*)(void*)>> owned_;
};

template <class T>
class PerWorld {
public:
    template <class... A>
    explicit PerWorld(A&&... init) : id_(SlotTable::AllocateId()), init_(std::forward<A>(init)...) {
        static_assert(sizeof...(A) == 0 || std::is_copy_constructible_v<T>,
                      "a value made anew in each world");
    }
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    T& get() const {
        SlotTable* slots = detail::currentWorld.slots;
        if (!slots) detail::NoCurrentWorld("a per-world value");
        if (void* v = slots->Find(id_)) return *static_cast<T*>(v);
        T* made;
        if constexpr (std::is_copy_constructible_v<T>) {
            made = new T(init_);
        } else {
            made = new T();
        }
        return *static_cast<T*>(slots->Put(id_, made, [](void* p) { delete static_cast<T*>(p); }));
    }
    T& operator*() const { return get(); }
    operator T&() const { return get(); }
    // Pointers and handles pass through, so Pool::Instance->Spawn(...) reads as before.
    decltype(auto) operator->() const {
        if constexpr (std::is_pointer_v<T> || requires(T & t) { t.operator->(); }) {
            return get();
        } else {
            return &get();
        }
    }
    explicit operator bool() const requires requires(const T& t) { static_cast<bool>(t); }
    { return static_cast<bool>(get()); }
    template <class U>
    const PerWorld& operator=(U&& v) const {
        get() = std::forward<U>(v);
        return *this;
    }

private:
    int id_;
    T init_;
};

}  // namespace plat
