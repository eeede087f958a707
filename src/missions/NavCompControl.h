#pragma once
// The cockpit nav computer's arm. So far its position, which the warp drive reads (the warp
// checks pause while the arm is closed), and the flat-screen focus, which the monitor HUD reads;
// opening, closing, the events and the focus control come with the arm.
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"

class NavCompControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompControl)
    enum class Position { Open = 0, Opening = 1, Closed = 2, Closing = 3 };

    bool navCompActive = false;  // the flat-screen view looks at the nav computer

    Position State() const { return state; }
    void set_State(Position p) { state = p; }

private:
    Position state = Position::Open;
};
KORVANE_ENUM_NAMES(NavCompControl::Position, "Open", "Opening", "Closed", "Closing")
