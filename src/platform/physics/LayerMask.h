#pragma once
// Sets of layers as bit masks, with lookups by the names in content/layers.json.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace plat {

struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // The mask of the named layers; unknown names add nothing and are logged as a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string> names);
    template <class... N>
        requires(std::is_convertible_v<const N&, std::string_view> && ...)
    static int GetMask(const N&... names) {
        return GetMask({std::string_view(names)...});
    }
    static int NameToLayer(std::string_view name);     // -1 when unknown
    static const std::string& LayerToName(int layer);  // "" when unnamed
    // The layers that the given layer collides with in the current world's collision matrix.
    static int GetCollideMask(int layer);
};

}  // namespace plat
