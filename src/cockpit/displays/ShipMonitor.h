#pragma once
// The ship monitor: requested and actual speed, armour, ammunition, and the engine's or the
// environment's state.
#include "platform/engine/Essentials.h"

namespace plat {
class ProgressBar;
class Text;
}  // namespace plat
class Engine;
class Health;
class PlayerEnvironment;
class WeaponSystem;
class Weapon;

class ShipMonitor : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShipMonitor)

    plat::Ref<plat::Text> engineOrEnvironemtState;
    plat::Ref<plat::ProgressBar> setSpeed, actualSpeed, armour, primaryWeapon, secondaryWeapon;

    void Start() override;
    void Update() override;

private:
    void UpdateWeapon(const Weapon* w, plat::ProgressBar* bar, bool& showing);
    const char* StateText() const;

    plat::Ref<Health> health;
    plat::Ref<Engine> engine;
    plat::Ref<WeaponSystem> ws;
    plat::Ref<PlayerEnvironment> playerEnv;
    bool showingPrimary = true;
    bool showingSecondary = true;
};
