#pragma once
// Registers the components of the cockpit: controls, instruments, UI support and the camera rig.
namespace plat {
class TypeRegistry;
}

void RegisterCockpitTypes(plat::TypeRegistry& types);
