#pragma once
// Restores half the collecting ship's full health.
#include "flight/pickups/Pickup.h"

class HealthPickup : public Pickup {
public:
    KORVANE_COMPONENT(HealthPickup)

    bool OnPickedUp(Enemy& enemy) override;
};
