#pragma once
// Registers the AI's components and the manoeuvre state behaviours its animators name.
namespace plat {
class TypeRegistry;
}

void RegisterAiTypes(plat::TypeRegistry& types);
