/*
 * Registers the component with no fields or bindings, and answers both fire calls with an error
 * log that carries the haptics flag.
 */
#include "flight/WeaponSystem.h"

#include "platform/engine/Log.h"

void WeaponSystem::FirePrimary(bool triggerHaptics) {
    plat::Log::ErrorFormat("WeaponSystem.FirePrimary({0}): weapons are not built yet", triggerHaptics);
}

void WeaponSystem::FireSecondary(bool triggerHaptics) {
    plat::Log::ErrorFormat("WeaponSystem.FireSecondary({0}): weapons are not built yet", triggerHaptics);
}

#include "platform/engine/data/TypeRegistry.h"

void WeaponSystem::Register(plat::TypeRegistry& types) {
    plat::Register<WeaponSystem>(types, [](plat::TypeBuilder<WeaponSystem>&) {});
}
