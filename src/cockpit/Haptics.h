#pragma once
// The controller-vibration mixer other parts of the game send pulses to. Only the type so far;
// the effects and the mixing come with controller vibration.
#include "platform/engine/core/Component.h"

class Haptics : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Haptics)
};
