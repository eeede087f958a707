#pragma once
// A continuous beam re-spawned each shot: it hangs under the gun for one fire period and each
// frame casts along its forward, dealing damagePerSecond with the fraction carried to the next
// frame.
#include "flight/projectiles/Projectile.h"

namespace plat {
class LineRenderer;
}

class BeamProjectile : public Projectile {
public:
    KORVANE_COMPONENT(BeamProjectile)

    plat::Ref<plat::LineRenderer> beam, fadeout;
    plat::Ref<plat::GameObject> beamSound;
    float fadeoutDistance = 100;
    float damagePerSecond = 25;
    float storedDamage = 0;
    float projectileRange = 200;

    void LinkToWeapon(Weapon& weapon) override;
    void OnSpawned() override;
    void DoUpdate() override;

private:
    void SetLines(float d, float end);
    void PlaceSound(const plat::Vector3& end);
};
