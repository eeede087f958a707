#pragma once
// The JSON reader the engine and the game share. Headers name the type only; a source file that
// reads or writes values includes <nlohmann/json.hpp> itself.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace plat {
using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused before parsing: copying, printing and
// building walk values recursively, so a hostile depth would otherwise end in a stack overflow.
inline constexpr int kMaxJsonDepth = 128;

// Parses content text: comments allowed, depth bounded. On failure, false and an error such as
// "line 3, column 7: ...".
bool ParseJson(std::string_view text, Json& out, std::string& error);

}  // namespace plat
