#include "flight/Projectile.h"

#include "platform/engine/TypeRegistry.h"

void Projectile::Register(plat::TypeRegistry& types) {
    plat::Register<Projectile>(types);
}
