#pragma once
// The 32 object layers, named in content/layers.json.
#include <string>
#include <string_view>

namespace plat {

class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);  // "" when unnamed
    static void Reload();  // re-reads content/layers.json
};

}  // namespace plat
