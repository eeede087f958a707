#pragma once
// The nav computer's swing-out arm as the ship and the cockpit see it: whether it is open, and
// whether the flat-screen view is on it. The nav computer's own NavCompControl is the arm; the
// folders below it (the warp drive checks nothing while it is closed, the cockpit opens it and
// steps the HUD aside) hold it through this base.
#include "platform/engine/core/Component.h"

class NavCompArm : public plat::Behaviour {
public:
    enum class Position { Open = 0, Opening = 1, Closed = 2, Closing = 3 };

    bool navCompActive = false;  // the flat-screen view looks at the nav computer

    Position State() const { return state; }
    virtual void set_State(Position p) = 0;

protected:
    Position state = Position::Open;
};
