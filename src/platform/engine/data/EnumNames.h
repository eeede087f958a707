#pragma once
// Names of an enumeration's values for content files, declared beside the enumeration itself:
//   enum class Mode { Off, On };
//   KORVANE_ENUM_NAMES(Mode, "Off", "On")
// Value i is named by the i-th string. The list is a constant: nothing registers names at run
// time, so every world and every thread sees the same table.
#include <span>
#include <string_view>

#define KORVANE_ENUM_NAMES(Enum, ...)                                             \
    [[maybe_unused]] inline std::span<const std::string_view> EnumNamesOf(Enum) { \
        static constexpr std::string_view names[] = {__VA_ARGS__};                \
        return names;                                                             \
    }
