/*
 * Looks for Health on the collecting entity or its parents; without one it returns false and the
 * pickup stays.
 */
#include "flight/pickups/HealthPickup.h"

#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "platform/engine/data/TypeRegistry.h"

void HealthPickup::Register(plat::TypeRegistry& types) {
    plat::Register<HealthPickup>(types);
}

bool HealthPickup::OnPickedUp(Enemy& enemy) {
    Health* h = enemy.GetComponentInParent<Health>();
    if (!h) return false;
    h->OnHealthPickedUp();
    return true;
}
