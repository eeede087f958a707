#pragma once
// The cockpit glass, shown as the settings say.
#include <vector>

#include "platform/engine/Essentials.h"

class CockpitGlass : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CockpitGlass)

    std::vector<plat::Ref<plat::GameObject>> glassObjects;

    void Start() override;
};
