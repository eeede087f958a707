#pragma once
// The JSON reader the engine and the game share.
#include <nlohmann/json.hpp>

namespace plat {
using Json = nlohmann::json;
}
