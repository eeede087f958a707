#pragma once
// The maps a match can be played on (display name to scene, in menu order) and the names bots
// fly under. One per world, made on first use.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/PerWorld.h"

class MapInfo {
public:
    static MapInfo& Get();

    // Display name and scene.
    const std::vector<std::pair<std::string, std::string>>& MapNames() const { return mapNames_; }
    // The scene of a display name; empty for a name that is not a map.
    std::string SceneOf(std::string_view displayName) const;
    bool IsMap(std::string_view displayName) const { return !SceneOf(displayName).empty(); }
    // One name a line; never an empty one.
    const std::vector<std::string>& Names() const { return names_; }

    // Lines of a name file: line ends of either kind, blanks around a name dropped, empty
    // lines skipped.
    static std::vector<std::string> ParseNames(std::string_view text);

    MapInfo();

private:
    std::vector<std::pair<std::string, std::string>> mapNames_;
    std::vector<std::string> names_;
};
