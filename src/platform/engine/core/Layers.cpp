/*
 * Maps layer numbers 0 to 31 to names through one process-wide table. The table is filled from
 * JSON on first use and kept, so later lookups do not touch the file until a reload is asked for.
 */
#include "platform/engine/core/Layers.h"

#include <array>

#include "platform/engine/scene/Content.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/Log.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {
struct Table {
    std::array<std::string, 32> names;
    bool loaded = false;
};
Table& T() {
    static Table t;
    if (!t.loaded) {
        // Set before reading, so a missing or malformed file is reported once and not retried on
        // each lookup.
        t.loaded = true;
        std::string text;
        std::string path = Content::Dir() + "/layers.json";
        if (!Content::ReadFile(path, text)) {
            Log::Error("Layer names missing: " + path);
            t.names[0] = "Default";
            return t;
        }
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.contains("names") || !j["names"].is_array()) {
            Log::Error("Layer names malformed: " + path);
            t.names[0] = "Default";
            return t;
        }
        auto& arr = j["names"];
        for (size_t i = 0; i < arr.size() && i < 32; ++i) {
            if (arr[i].is_string()) t.names[i] = arr[i].get<std::string>();
        }
    }
    return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& t = T();
    // Unnamed layers are stored as empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (t.names[size_t(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return T().names[size_t(layer)];
}

void Layers::Reload() {
    T().loaded = false;
    T();
}

}  // namespace plat
