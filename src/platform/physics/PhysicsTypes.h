#pragma once
// The physics library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace plat
