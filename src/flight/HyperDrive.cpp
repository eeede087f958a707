#include "flight/HyperDrive.h"

#include "platform/engine/TypeRegistry.h"

static plat::RegisterType<HyperDrive> reg("HyperDrive", [](plat::TypeBuilder<HyperDrive>& t) {
    t.Field("state", &HyperDrive::state);
});
