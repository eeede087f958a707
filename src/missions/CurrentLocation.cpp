/*
 * Resolves the scene's map name to a shared star map when the component wakes.
 */
#include "missions/CurrentLocation.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void CurrentLocation::Register(plat::TypeRegistry& types) {
    plat::Register<CurrentLocation>(types, [](plat::TypeBuilder<CurrentLocation>& t) {
        t.Field("map", &CurrentLocation::map);
        t.Field("location", &CurrentLocation::location);
        t.Field("locationName", &CurrentLocation::locationName);
    });
}

void CurrentLocation::Awake() {
    // An empty name is no error, and a map already set is kept.
    if (map.empty() || system) return;
    system = SolarSystemMap::Load(map);
    if (!system) plat::Log::ErrorFormat("Could not find map {0}", map);
}
