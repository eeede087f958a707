/*
 * Registers the nav arm component, with its private position as the field "state".
 */
#include "missions/NavCompControl.h"

#include "platform/engine/data/TypeRegistry.h"

void NavCompControl::Register(plat::TypeRegistry& types) {
    plat::Register<NavCompControl>(
        types, [](plat::TypeBuilder<NavCompControl>& t) { t.Field("state", &NavCompControl::state); });
}
