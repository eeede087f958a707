#pragma once
// The weapons fitted to a ship. Only the fitted secondary weapon and the fire calls so far.
#include "flight/Weapon.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class TargetByGazing;

class WeaponSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WeaponSystem)
    plat::Ref<Weapon> instantiatedSecondaryWeapon;
    plat::Ref<plat::GameObject> target;         // the locked target, written by the target selector
    plat::Ref<TargetByGazing> targetGazer;      // the player's target selector
    bool wantGuidance = false;                  // some fitted weapon is guided and has ammunition

    // Fire every fitted primary (secondary) weapon; the flag asks for controller vibration.
    // Not available yet: logged as an error, nothing fires.
    void FirePrimary(bool triggerHaptics);
    void FireSecondary(bool triggerHaptics);
};
