#pragma once
// Registers the components of space flight and combat: ships, weapons, projectiles, drives, pickups.
namespace plat {
class TypeRegistry;
}

void RegisterFlightTypes(plat::TypeRegistry& types);
