/*
 * Registers the hangar component with an empty field list, so the type is known but exposes no
 * values.
 */
#include "flight/Hanger.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void Hanger::Register(plat::TypeRegistry& types) {
    plat::Register<Hanger>(types, [](plat::TypeBuilder<Hanger>&) {});
}

void Hanger::DockPlayerShip() {
    plat::Log::Error("Hanger.DockPlayerShip on '" + gameObject()->name() + "': docking is not built yet");
}
