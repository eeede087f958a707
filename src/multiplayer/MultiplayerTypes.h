#pragma once
// Registers the components of online play: the match scene manager, scoring, bots and other players.
namespace plat {
class TypeRegistry;
}

void RegisterMultiplayerTypes(plat::TypeRegistry& types);
