#include "core/IsSceneLoading.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace {
plat::RegisterType<IsSceneLoading> reg("IsSceneLoading");
}  // namespace

void IsSceneLoading::OnLoading() {
    if (auto* c = plat::FindObjectOfType<IsSceneLoading>()) c->loadInProgress = true;
}
