#pragma once
// The weapons fitted to a ship. Only the fitted secondary weapon and the fire calls so far.
#include <vector>

#include "flight/Weapon.h"
#include "platform/engine/core/Component.h"

class WeaponSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WeaponSystem)
    std::vector<plat::Ref<plat::GameObject>> hardPoint1;  // primary hardpoints
    plat::Ref<Weapon> instantiatedPrimaryWeapon;
    plat::Ref<Weapon> instantiatedSecondaryWeapon;

    // Fire every fitted primary (secondary) weapon; the flag asks for controller vibration.
    // Not available yet: logged as an error, nothing fires.
    void FirePrimary(bool triggerHaptics);
    void FireSecondary(bool triggerHaptics);
};
