#pragma once
// Copies an object tree outside any world: a template's prototype, or a live object.
#include <memory>
#include <string>

#include "platform/engine/core/GameObject.h"

namespace plat {

class TreeCopy {
public:
    // Each object keeps its name, tag, layer, active flag and local pose; each component is made
    // by its registered type and copied field by field (hand-read fields are read again from the
    // values the original was loaded with). References into the tree point into the copy,
    // references out of it stay. nullptr, with the reason, when a component's type is not
    // registered or a field does not read back.
    static std::unique_ptr<GameObject> Make(const GameObject& original, std::string& error);
};

}  // namespace plat
