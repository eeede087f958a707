#pragma once
// The net library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterNetTypes(TypeRegistry& types);

}  // namespace plat
