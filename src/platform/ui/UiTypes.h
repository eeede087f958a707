#pragma once
// The ui library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace plat
