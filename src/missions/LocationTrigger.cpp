/*
 * Registers LocationTrigger during static initialisation, with id as its data field.
 */
#include "missions/LocationTrigger.h"

#include "platform/engine/TypeRegistry.h"

static plat::RegisterType<LocationTrigger> reg("LocationTrigger", [](plat::TypeBuilder<LocationTrigger>& t) {
    t.Field("id", &LocationTrigger::id);
});
