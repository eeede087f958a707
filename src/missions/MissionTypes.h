#pragma once
// Registers the components of missions and the campaign: the registry's scene pieces, the nav computer and its tabs, survival.
namespace plat {
class TypeRegistry;
}

void RegisterMissionTypes(plat::TypeRegistry& types);
