#pragma once
// Registers the components of the core services and the application shell: start-up, menus, pools, notices.
namespace plat {
class TypeRegistry;
}

void RegisterCoreTypes(plat::TypeRegistry& types);
