#pragma once
// A weapon that fires a volley of shots for one round: all at once, or one every
// timeBetweenShots seconds.
#include "flight/weapons/Weapon.h"

class StaggeredWeapon : public Weapon {
public:
    KORVANE_COMPONENT(StaggeredWeapon)

    int shots = 1;
    float timeBetweenShots = 0;

    void Fire(bool aTriggerHaptics) override;

private:
    plat::Routine Volley(bool aTriggerHaptics);
};
