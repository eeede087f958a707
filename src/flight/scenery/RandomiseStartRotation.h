#pragma once
// Each time it is switched on, turns its object further by a random 0-360 degrees about each
// chosen axis of its own, so copies of one piece do not all line up.
#include "platform/engine/core/Component.h"

class RandomiseStartRotation : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomiseStartRotation)

    bool x = false, y = false, z = false;

    void OnEnable() override;
};
