#pragma once
// Spins its object about its own x axis.
#include "platform/engine/core/Component.h"

class RotateAboutX : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RotateAboutX)

    float degreesPerSecond = 30;

    void Update() override;
};
