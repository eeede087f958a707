#pragma once
// A facing sensor: twice a second, reports to the mission while the player's ship points within
// maxAngle degrees of it.
#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"

class ShipFacingMe : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShipFacingMe)
    int id = 0;
    float maxAngle = 15;

    void Start() override;
    // One look; true when it reported.
    bool Check();

private:
    plat::Routine Watch();
};
