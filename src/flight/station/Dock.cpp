/*
 * Registers the hangar list under its field name for scene data.
 */
#include "flight/station/Dock.h"

#include "platform/engine/data/TypeRegistry.h"

void Dock::Register(plat::TypeRegistry& types) {
    plat::Register<Dock>(types, [](plat::TypeBuilder<Dock>& t) { t.Field("hangers", &Dock::hangers); });
}
