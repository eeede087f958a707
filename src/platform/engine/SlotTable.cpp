#include <atomic>

#include "platform/engine/PerWorld.h"

namespace plat {

int SlotTable::AllocateId() {
    // Only ever counts up, once per declaration: the numbering, not state of any world.
    static std::atomic<int> next{0};
    return next++;
}

void* SlotTable::Put(int id, void* value, void (*destroy)(void*)) {
    if (size_t(id) >= values_.size()) values_.resize(size_t(id) + 1, nullptr);
    values_[size_t(id)] = value;
    owned_.emplace_back(value, destroy);
    return value;
}

void SlotTable::Clear() {
    // A value's destructor may read another slot: each is forgotten only as it goes.
    while (!owned_.empty()) {
        auto [value, destroy] = owned_.back();
        owned_.pop_back();
        for (auto& v : values_) {
            if (v == value) v = nullptr;
        }
        destroy(value);
    }
    values_.clear();
}

}  // namespace plat
