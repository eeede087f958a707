#pragma once
// While a tree is copied: which copy stands for which original, so that references inside the
// tree point into the copy and references outside it stay as they were.
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Object.h"

namespace plat {

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    void Remap(Ref<T>& r) const {
        if (T* p = r.get()) {
            if (Object* q = Find(p)) r = static_cast<T*>(q);
        }
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Field values are copied by assignment, then their references remapped. A value type that
// holds references declares its own RemapRefs beside it (found by argument lookup).
template <class T>
void RemapRefs(T&, const CloneMap&) {}
template <class T>
void RemapRefs(Ref<T>& r, const CloneMap& map) {
    map.Remap(r);
}
template <class T>
void RemapRefs(std::vector<T>& v, const CloneMap& map) {
    if constexpr (!std::is_same_v<T, bool>) {
        for (auto& e : v) RemapRefs(e, map);
    }
}

}  // namespace plat
