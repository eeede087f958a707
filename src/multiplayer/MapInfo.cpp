/*
 * Supplies the table of match maps and the list of bot names, built together when a world first
 * asks for them. The maps are fixed in code, while the names come from a text resource that
 * ParseNames splits.
 */
#include "multiplayer/MapInfo.h"

#include <memory>

#include "core/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"

namespace {
plat::PerWorld<std::unique_ptr<MapInfo>> current{};
constexpr const char* kNameFile = "Multiplayer/Male Files Names";
}  // namespace

MapInfo& MapInfo::Get() {
    auto& slot = *current;
    if (!slot) slot = std::make_unique<MapInfo>();
    return *slot;
}

// The first map must stay a playable one: other code falls back to it when a room's map is
// unknown.
MapInfo::MapInfo() {
    Config::Init();
    // The match maps in the order the create-match list shows them, each fixed (hand-placed or
    // seeded), so every peer flies the same map.
    mapNames_ = {{"Brinthorn", "Base"},
                 {"Asteroids", "Few Asteroids"},
                 {"Shipyard", "Shipyard"},
                 {"Ice Field", "Ice Field"},
                 {"Satellite", "Satellite"}};
    if (auto text = plat::Resources::LoadText(kNameFile)) {
        names_ = ParseNames(*text);
    } else {
        plat::Log::Error(std::string("MapInfo: no bot name file ") + kNameFile);
    }
    // Keeps Names() from being empty, even when the file is missing or blank.
    if (names_.empty()) names_.push_back("Bot");
}

// Needs the exact display name, case included: "Asteroids" gives "Few Asteroids".
std::string MapInfo::SceneOf(std::string_view displayName) const {
    for (const auto& [name, scene] : mapNames_)
        if (name == displayName) return scene;
    return {};
}

// The text "  Rex \r\n\nMax" gives "Rex" and "Max"; a last line without a line end counts too.
std::vector<std::string> MapInfo::ParseNames(std::string_view text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty()) out.emplace_back(line);
        at = end + 1;
    }
    return out;
}
