/*
 * Exposes the drive's state to the type registry as a named field.
 */
#include "flight/HyperDrive.h"

#include "platform/engine/data/TypeRegistry.h"

void HyperDrive::Register(plat::TypeRegistry& types) {
    plat::Register<HyperDrive>(
        types, [](plat::TypeBuilder<HyperDrive>& t) { t.Field("state", &HyperDrive::state); });
}
