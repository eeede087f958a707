#pragma once
// A loose rock: when it starts its body takes a random rotation and a slow random drift, and
// its size a random factor from 0.5 to 20.
#include "platform/engine/core/Component.h"

class rock : public plat::Behaviour {
public:
    KORVANE_COMPONENT(rock)

    void Start() override;
};
