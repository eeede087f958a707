/*
 * Keeps the recorded field values per object slot, copy-on-write: Share hands one list to several
 * slots, and Note clones a list that anyone else holds before changing it. An entry counts only
 * while its generation equals the component's, so Of ignores what a former owner of the slot left.
 */
#include "platform/engine/data/FieldRecords.h"

#include "platform/engine/core/Component.h"
#include <nlohmann/json.hpp>

namespace plat {

void FieldRecords::Note(const Component& c, const FieldInfo& field, const Json& value) {
    Entry& e = bySlot_[c.slot()];
    if (e.generation != c.generation() || !e.values || e.values.use_count() > 1) {
        // A fresh record, or one still shared with the original this component was copied from.
        auto fresh = std::make_shared<FieldValues>();
        if (e.generation == c.generation() && e.values) *fresh = *e.values;
        e.values = std::move(fresh);
        e.generation = c.generation();
    }
    for (auto& [f, v] : e.values->values) {
        if (f == &field) {
            v = value;
            return;
        }
    }
    e.values->values.emplace_back(&field, value);
}

std::shared_ptr<const FieldValues> FieldRecords::Of(const Component& c) const {
    auto it = bySlot_.find(c.slot());
    if (it == bySlot_.end() || it->second.generation != c.generation()) return nullptr;
    return it->second.values;
}

void FieldRecords::Share(const Component& copy, std::shared_ptr<const FieldValues> values) {
    Entry& e = bySlot_[copy.slot()];
    e.generation = copy.generation();
    // Dropping const is only for storage; Note writes to a list only when this entry is its sole
    // holder.
    e.values = std::const_pointer_cast<FieldValues>(std::move(values));
}

}  // namespace plat
