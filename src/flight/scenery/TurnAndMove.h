#pragma once
// Turns its object about its own x axis at a steady rate.
#include "platform/engine/core/Component.h"

class TurnAndMove : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TurnAndMove)

    float angleX = 1;  // degrees/s

    void Update() override;
};
