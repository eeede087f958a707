/*
 * Gives each object a slot, a generation and an instance id on construction, and gives the slot
 * back on destruction.
 */
#include "platform/engine/core/Object.h"

namespace plat {

void ObjectTable::Acquire(uint32_t& slot, uint32_t& generation) {
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(generations_.size());
        generations_.push_back(1);
    }
    generation = generations_[slot];
}

void ObjectTable::Release(uint32_t slot) {
    if (slot == 0 || slot >= generations_.size()) return;
    // Raised before the slot can be reused, so handles holding the old generation stop matching.
    ++generations_[slot];
    free_.push_back(slot);
}

Object::Object() {
    ObjectTable::Acquire(slot_, generation_);
    instanceId_ = ObjectTable::nextInstanceId_++;
}

Object::~Object() {
    ObjectTable::Release(slot_);
}

}  // namespace plat
