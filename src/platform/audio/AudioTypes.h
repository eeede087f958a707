#pragma once
// The audio library's component types, registered on demand (registering again does nothing).

namespace plat {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace plat
