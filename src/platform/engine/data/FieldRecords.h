#pragma once
// The values that hand-read fields (those read through a setter) were loaded with, per
// component, so that a copy of the component can read them again. Shared between a prototype's
// component and every copy made from it; nothing is copied per instance.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/data/Json.h"
#include "platform/engine/WorldSystem.h"

namespace plat {

class Component;
struct FieldInfo;

struct FieldValues {
    std::vector<std::pair<const FieldInfo*, Json>> values;  // in the order they were applied
};

class FieldRecords : public WorldSystem {
public:
    // Notes a hand-read field's value on a component being built (a later value replaces one).
    void Note(const Component& c, const FieldInfo& field, const Json& value);
    // The record of a live component, or nullptr.
    std::shared_ptr<const FieldValues> Of(const Component& c) const;
    // A copy shares its original's record.
    void Share(const Component& copy, std::shared_ptr<const FieldValues> values);

private:
    struct Entry {
        uint32_t generation = 0;
        std::shared_ptr<FieldValues> values;
    };
    // By object slot: a slot's next owner replaces a stale entry, so the table never outgrows
    // the number of slots in use.
    std::unordered_map<uint32_t, Entry> bySlot_;
};

}  // namespace plat
