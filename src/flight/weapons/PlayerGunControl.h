#pragma once
// Fires the player ship's weapons while the fire controls are held, except while the ship is
// dead, jumping or cruising (charging for cruise does not stop it).
#include "platform/engine/core/Component.h"

class WeaponSystem;
class Health;
class WarpDrive;
class HyperDrive;
class Engine;

class PlayerGunControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerGunControl)

    // Whether the guns may fire this frame.
    bool CanFire() const;

    void Start() override;
    void Update() override;

private:
    plat::Ref<WeaponSystem> weaponSystem;
    plat::Ref<Health> health;
    plat::Ref<WarpDrive> warpDrive;
    plat::Ref<HyperDrive> hyperDrive;
    plat::Ref<Engine> engine;
};
