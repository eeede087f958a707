#pragma once
// The cockpit nav computer's arm. So far its positions and the flat-screen focus, which the
// monitor HUD reads; opening, closing and the focus control come with the arm.
#include "platform/engine/core/Component.h"

class NavCompControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompControl)
    enum class Position { Open = 0, Opening = 1, Closed = 2, Closing = 3 };

    bool navCompActive = false;  // the flat-screen view looks at the nav computer
};
