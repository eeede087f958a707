/*
 * Activates the referenced store link object at Start, after Config::Init, and shows nothing when
 * the reference is unset.
 */
#include "missions/menu/ShowStoreLink.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

void ShowStoreLink::Start() {
    Config::Init();
    if (plat::GameObject* go = storeLink.get()) go->SetActive(true);
}

void ShowStoreLink::Register(plat::TypeRegistry& types) {
    plat::Register<ShowStoreLink>(
        types, [](plat::TypeBuilder<ShowStoreLink>& t) { t.Field("storeLink", &ShowStoreLink::storeLink); });
}
