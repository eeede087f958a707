#pragma once
// The animation library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace plat
