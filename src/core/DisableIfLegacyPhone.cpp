#include "core/DisableIfLegacyPhone.h"

#include "core/Config.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace {
plat::RegisterType<DisableIfLegacyPhone> reg("DisableIfLegacyPhone");
}  // namespace

void DisableIfLegacyPhone::Awake() {
    Config::Init();
    if (Config::IsLegacyPhone()) plat::Destroy(gameObject());
}
