#pragma once
// Holds objects asleep under it until a script wakes them: DoIt switches every child on and sets
// them loose as objects of their own, so they no longer move or die with this one.
#include "platform/engine/core/Component.h"

class ActivateAndOrphan : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ActivateAndOrphan)

    void DoIt();
};
