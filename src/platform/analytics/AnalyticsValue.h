#pragma once
// The values an analytics event field may hold, and a set of named fields.
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace plat {

using AnalyticsValue = std::variant<std::string, int, float, bool>;
using AnalyticsFields = std::map<std::string, AnalyticsValue, std::less<>>;

}  // namespace plat
