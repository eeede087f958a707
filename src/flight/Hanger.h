#pragma once
// A station hangar. Only the call that docking makes so far; the doors and the docking sequence
// come with the hangar.
#include "platform/engine/core/Component.h"

class Hanger : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Hanger)
    // Not available yet: logged as an error.
    void DockPlayerShip();
};
