#pragma once
// Turns its projectile about an axis leaning `divergence` degrees from its forward toward its up,
// `corkscrew` degrees every frame (not per second), so a projectile that follows its forward
// flies a corkscrew.
#include "platform/engine/Essentials.h"

class BendyMissile : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BendyMissile)

    float divergence = 15;
    float corkscrew = 90;

    void Start() override;
    void Update() override;

private:
    plat::Vector3 axis{0, 0, 1};
};
