#pragma once
// A menu button handler that opens the game's store page.
#include "platform/engine/core/Component.h"

class VisitStorePage : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VisitStorePage)
    VisitStorePage();
    void OnVisit();
};
