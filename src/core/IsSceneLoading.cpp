/*
 * Sets loadInProgress on the component that the world search finds, for others to read during the
 * load.
 */
#include "core/IsSceneLoading.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

void IsSceneLoading::OnLoading() {
    if (auto* c = plat::FindObjectOfType<IsSceneLoading>()) c->loadInProgress = true;
}

void IsSceneLoading::Register(plat::TypeRegistry& types) {
    plat::Register<IsSceneLoading>(types);
}
