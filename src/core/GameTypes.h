#pragma once
// Every component type the game uses: its own and those of the engine libraries it builds on.

namespace plat {
class TypeRegistry;
}

void RegisterGameTypes(plat::TypeRegistry& types);
