#include "flight/Projectile.h"

#include "platform/engine/TypeRegistry.h"

static plat::RegisterType<Projectile> reg("Projectile");
