#pragma once
// A light that blinks at random intervals; the cockpit's radar warning light is one. Only the
// type so far, which the player ship finds and the radar switches; the blinking comes with the
// visual effects.
#include "platform/engine/core/Component.h"

class RandomBlinker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomBlinker)
};
