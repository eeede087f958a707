#pragma once
// A station hangar. So far its id, the opening for docking that missions ask for, and the call
// that docking makes; the tractor beams and the docking sequence come with the hangar.
#include "platform/engine/core/Component.h"

class Hanger : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Hanger)
    int id = 0;  // the home station's docking hangar is 1
    bool openForDocking = false;

    // Opens the doors after 3 s and shows the hangar on the radar.
    void OpenForDocking();
    // Not available yet: logged as an error.
    void DockPlayerShip();
};
