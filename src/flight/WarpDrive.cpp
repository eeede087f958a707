/*
 * Registers the drive's state as a field and keeps a destination as a direction only, dropping its
 * length.
 */
#include "flight/WarpDrive.h"

#include "platform/engine/data/TypeRegistry.h"

void WarpDrive::Register(plat::TypeRegistry& types) {
    plat::Register<WarpDrive>(types,
                              [](plat::TypeBuilder<WarpDrive>& t) { t.Field("state", &WarpDrive::state); });
}

void WarpDrive::SetDestination(plat::Vector3 dest) {
    destination = dest.normalized();
    destinationCheck = true;
}
