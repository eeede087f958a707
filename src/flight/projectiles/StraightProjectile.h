#pragma once
// A bolt that flies along the velocity it had at spawn, whatever turns its object, and deals a
// random whole damage from minDamage to maxDamage - 1 on impact.
#include "flight/projectiles/Projectile.h"

class StraightProjectile : public Projectile {
public:
    KORVANE_COMPONENT(StraightProjectile)

    int minDamage = 2;
    int maxDamage = 8;  // exclusive

    void OnSpawned() override;
    void DoUpdate() override;
    void OnImpact() override;

private:
    plat::Vector3 cachedVelocity;
};
