/*
 * Destroys its own object on waking when Config reports a legacy phone.
 */
#include "core/DisableIfLegacyPhone.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

void DisableIfLegacyPhone::Awake() {
    Config::Init();
    // The whole object goes, not just this component.
    if (Config::IsLegacyPhone()) plat::Destroy(gameObject());
}

void DisableIfLegacyPhone::Register(plat::TypeRegistry& types) {
    plat::Register<DisableIfLegacyPhone>(types);
}
