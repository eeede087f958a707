/*
 * Passes the pickup to a WeaponSystem found on the entity or above it; with none, it refuses and
 * nothing is used up.
 */
#include "flight/pickups/MissilePickup.h"

#include "flight/Enemy.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"

void MissilePickup::Register(plat::TypeRegistry& types) {
    plat::Register<MissilePickup>(types);
}

bool MissilePickup::OnPickedUp(Enemy& enemy) {
    WeaponSystem* ws = enemy.GetComponentInParent<WeaponSystem>();
    if (!ws) return false;
    ws->OnMissilePickup();
    return true;
}
