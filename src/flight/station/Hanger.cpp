#include "flight/station/Hanger.h"

#include "flight/station/HangerDoors.h"
#include "flight/radarTracked.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void Hanger::Register(plat::TypeRegistry& types) {
    plat::Register<Hanger>(types, [](plat::TypeBuilder<Hanger>& t) { t.Field("id", &Hanger::id); });
}

void Hanger::OpenForDocking() {
    openForDocking = true;
    if (auto* doors = GetComponentInChildren<HangerDoors>(true)) doors->Invoke("OpenDoors", 3);
    if (auto* blip = GetComponentInChildren<radarTracked>(true)) blip->set_enabled(true);
}

void Hanger::DockPlayerShip() {
    plat::Log::Error("Hanger.DockPlayerShip on '" + gameObject()->name() + "': docking is not built yet");
}
