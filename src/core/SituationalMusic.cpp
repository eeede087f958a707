/*
 * Adds SituationalMusic to the type registry, with no fields listed.
 */
#include "core/SituationalMusic.h"

#include "platform/engine/data/TypeRegistry.h"

void SituationalMusic::Register(plat::TypeRegistry& types) {
    plat::Register<SituationalMusic>(types);
}
