#pragma once
// Adds a missile to the collecting ship's secondary weapons.
#include "flight/pickups/Pickup.h"

class MissilePickup : public Pickup {
public:
    KORVANE_COMPONENT(MissilePickup)

    bool OnPickedUp(Enemy& enemy) override;
};
