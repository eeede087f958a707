/*
 * Registers the torpedo with the field list that HomingMissileFields supplies.
 */
#include "flight/IonTorpedo.h"

#include "flight/HomingMissileFields.h"

void IonTorpedo::Register(plat::TypeRegistry& types) {
    plat::Register<IonTorpedo>(types, [](plat::TypeBuilder<IonTorpedo>& t) { HomingMissileFields(t); });
}
