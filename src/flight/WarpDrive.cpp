#include "flight/WarpDrive.h"

#include "platform/engine/TypeRegistry.h"

static plat::RegisterType<WarpDrive> reg("WarpDrive", [](plat::TypeBuilder<WarpDrive>& t) {
    t.Field("state", &WarpDrive::state);
});
