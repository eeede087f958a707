#pragma once
// The argument of a message sent by name ("OnSpawned", animation events, delayed calls).
#include <string>
#include <variant>

namespace plat {

class Object;

using MessageArg = std::variant<std::monostate, int, float, std::string, Object*>;

}  // namespace plat
