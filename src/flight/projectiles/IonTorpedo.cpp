/*
 * Registers the torpedo with the same content fields and bound methods as HomingMissile.
 */
#include "flight/projectiles/IonTorpedo.h"

#include "flight/projectiles/HomingMissileFields.h"

void IonTorpedo::Register(plat::TypeRegistry& types) {
    plat::Register<IonTorpedo>(types, [](plat::TypeBuilder<IonTorpedo>& t) { HomingMissileFields(t); });
}
