#pragma once
// The cockpit's win dialog on the player ship, started by the mission flow. Only its start so
// far; the score lines and stars come with the results.
#include "platform/engine/core/Component.h"

class MissionWin : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MissionWin)
    int begun = 0;  // how many times the flow has started the dialog
    // Not available yet: counted and logged; the results screen does not show.
    void Begin();
};
