#pragma once
// A drifting mine: it closes on its AI target once within lockOnRange and blows itself up
// within explodeRange of the target's surface; otherwise it slows to a stop.
#include "platform/engine/Essentials.h"

class AI_Target;

class SpaceMine : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SpaceMine)

    float lockOnRange = 500;
    float explodeRange = 100;
    float acceleration = 10;
    float maxSpeed = 40;
    float minRealSpeed = 0.1f;
    plat::Vector3 velocity;

    void Start() override;
    void Update() override;

private:
    plat::Ref<AI_Target> target;
};
