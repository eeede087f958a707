#pragma once
// The methods callable by name on one concrete component type: its own and its bases'.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/Method.h"

namespace plat {

class MethodTable {
public:
    const Method* Find(std::string_view name) const {
        for (const Method* m : methods) {
            if (m->name == name) return m;
        }
        return nullptr;
    }
    // "A(), B(float)" or "none", for errors.
    std::string Known() const;

    std::string typeName;
    std::vector<const Method*> methods;
};

// The table of c's concrete type, built on first use and kept.
const MethodTable& MethodsOf(const Component& c);

}  // namespace plat
