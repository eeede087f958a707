/*
 * Registers ShowStoreLink with its one field; on Start it sets up Config, then activates the
 * linked object if present.
 */
#include "core/ShowStoreLink.h"

#include "core/Config.h"
#include "platform/engine/TypeRegistry.h"

namespace {
plat::RegisterType<ShowStoreLink> reg("ShowStoreLink", [](plat::TypeBuilder<ShowStoreLink>& t) {
    t.Field("storeLink", &ShowStoreLink::storeLink);
});
}  // namespace

void ShowStoreLink::Start() {
    Config::Init();
    if (plat::GameObject* go = storeLink.get()) go->SetActive(true);
}
