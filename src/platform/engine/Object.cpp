/*
 * Gives each live object a slot and a generation, so that a stored pair can be checked later for
 * whether its object still exists. The constructor acquires the pair and the destructor releases
 * it.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace plat {
namespace {

struct Table {
    std::vector<uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<uint32_t> freeSlots;
    int nextInstanceId = 1;
};

Table& T() {
    static Table t;
    return t;
}

}  // namespace

void ObjectTable::Acquire(uint32_t& slot, uint32_t& generation) {
    Table& t = T();
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = uint32_t(t.generations.size());
        t.generations.push_back(1);
    }
    generation = t.generations[slot];
}

void ObjectTable::Release(uint32_t slot) {
    Table& t = T();
    if (slot == 0 || slot >= t.generations.size()) return;
    // Raising the generation outdates old pairs: after slot 5 at generation 1 is released,
    // Alive(5, 1) is false and the next owner gets (5, 2).
    ++t.generations[slot];
    t.freeSlots.push_back(slot);
}

bool ObjectTable::Alive(uint32_t slot, uint32_t generation) {
    const Table& t = T();
    return slot != 0 && slot < t.generations.size() && t.generations[slot] == generation;
}

Object::Object() {
    ObjectTable::Acquire(slot_, generation_);
    // Unlike slots, instance ids are not reused.
    instanceId_ = T().nextInstanceId++;
}

Object::~Object() { ObjectTable::Release(slot_); }

}  // namespace plat
