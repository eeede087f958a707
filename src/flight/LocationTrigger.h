#pragma once
// A trigger volume whose entry by any entity is reported to the mission: the entity raises the
// locationTrigger game event.
#include "platform/engine/Essentials.h"

class LocationTrigger : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LocationTrigger)
    int id = 0;        // trigger id for the scripts
    bool once = true;  // for the scripts to read; the trigger reports every entry
};
