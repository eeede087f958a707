#pragma once
// A round that flies as a physics body rather than by the updater's ray casts: a contact deals a
// random whole damage from minDamage to maxDamage - 1 to the Health it touched, plays its sound
// and sends it back to the pool half a second later.
#include "flight/projectiles/Projectile.h"

class BulletScript : public Projectile {
public:
    KORVANE_COMPONENT(BulletScript)

    int minDamage = 2;
    int maxDamage = 8;  // exclusive

    void OnSpawned() override;
    void OnCollisionEnter(const plat::Collision& collision) override;
};
