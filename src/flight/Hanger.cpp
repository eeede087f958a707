#include "flight/Hanger.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

static plat::RegisterType<Hanger> reg("Hanger", [](plat::TypeBuilder<Hanger>&) {});

void Hanger::DockPlayerShip() {
    plat::Log::Error("Hanger.DockPlayerShip on '" + gameObject()->name() + "': docking is not built yet");
}
