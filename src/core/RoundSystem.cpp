/*
 * Adds RoundSystem to the type registry, with no fields listed.
 */
#include "core/RoundSystem.h"

#include "platform/engine/data/TypeRegistry.h"

void RoundSystem::Register(plat::TypeRegistry& types) {
    plat::Register<RoundSystem>(types);
}
