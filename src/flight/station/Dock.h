#pragma once
// A station's list of its hangar objects, set in the scene (nothing reads it yet).
#include <vector>

#include "platform/engine/core/Component.h"

class Dock : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Dock)

    std::vector<plat::Ref<plat::GameObject>> hangers;
};
