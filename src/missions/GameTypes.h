#pragma once
// Every component type the game uses: its own and those of the engine libraries it builds on.
// It names every game folder, so it sits in the top one.

namespace plat {
class TypeRegistry;
}

void RegisterGameTypes(plat::TypeRegistry& types);
