#pragma once
// The cockpit's win dialog on the player ship, started by the mission flow. Only the type so far;
// the score lines and stars come with the results.
#include "platform/engine/core/Component.h"

class MissionWin : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MissionWin)
};
