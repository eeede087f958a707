#pragma once
// Asteroids and debris that drift and turn: when the cached random tables are filled it takes a
// random rotation and gives its body a random drift and spin, never slower than the minimums.
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"
class Tumbling : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Tumbling)

    float minSpeed = 1, maxSpeed = 10;        // units/s
    float minRotation = 1, maxRotation = 30;  // degrees/s

    void Start() override;

private:
    plat::Routine Begin();
};
