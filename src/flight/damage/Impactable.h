#pragma once
// The surface of a hit object (or of everything under it) for the impact table.
#include "flight/damage/Surface.h"
#include "platform/engine/core/Component.h"

class Impactable : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Impactable)

    Surface surface = Surface::Generic;
};
