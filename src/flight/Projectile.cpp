/*
 * Registers the projectile base type, with no fields of its own.
 */
#include "flight/Projectile.h"

#include "platform/engine/data/TypeRegistry.h"

void Projectile::Register(plat::TypeRegistry& types) {
    plat::Register<Projectile>(types);
}
