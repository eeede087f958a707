#pragma once
// A light that blinks at random intervals; the cockpit's radar warning light is one. So far the
// type and the objects it blinks, which the player ship finds and the radar switches; the
// blinking comes with the visual effects.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class RandomBlinker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomBlinker)

    std::vector<plat::Ref<plat::GameObject>> blinkObjects;  // switched on and off together
};
