#pragma once
// Custom properties of a room or a player: text keys, values of the service's five types.
// Enumerations travel as their integer value.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace plat {

using PropertyValue = std::variant<int, int64_t, float, bool, std::string>;
using PropertyTable = std::map<std::string, PropertyValue, std::less<>>;

}  // namespace plat
