#pragma once
// A hangar's doors. So far only whether they are open; the door movement comes with the hangar.
#include "platform/engine/core/Component.h"

class HangerDoors : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HangerDoors)
    bool open = false;

    void OpenDoors() { open = true; }
    void CloseDoors() { open = false; }
};
