#pragma once
// The weapons fitted to a ship. Only the fitted secondary weapon so far.
#include "flight/Weapon.h"
#include "platform/engine/Component.h"

class WeaponSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WeaponSystem)
    plat::Ref<Weapon> instantiatedSecondaryWeapon;
};
