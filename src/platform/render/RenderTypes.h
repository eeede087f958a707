#pragma once
// The render library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace plat
