/*
 * Registers the trigger's id and once flag under those names, so data can set them.
 */
#include "flight/LocationTrigger.h"

#include "platform/engine/data/TypeRegistry.h"

void LocationTrigger::Register(plat::TypeRegistry& types) {
    plat::Register<LocationTrigger>(types, [](plat::TypeBuilder<LocationTrigger>& t) {
        t.Field("id", &LocationTrigger::id);
        t.Field("once", &LocationTrigger::once);
    });
}
