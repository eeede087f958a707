#pragma once
// Where a stage is on the star maps: a map and either a named location on it or coordinates.
// Only the reference a stage carries; the maps themselves come with the map tab.
#include <string>
#include <utility>

#include "platform/math/Vector2.h"

class SolarSystemLocation {
public:
    struct Reference {
        std::string mapName;                  // empty: the scene's own map
        std::string hardCodedLocationName;    // empty: use the coordinates
        plat::Vector2 locationCoordinates{};  // (0, 0): none
        bool showPlayerLocation = false;
    };
    // A point of a briefing route: a named place on the map or coordinates.
    struct InSystemReference {
        InSystemReference() = default;
        explicit InSystemReference(std::string name) : hardCodedLocationName(std::move(name)) {}
        explicit InSystemReference(plat::Vector2 coordinates) : locationCoordinates(coordinates) {}
        std::string hardCodedLocationName;
        plat::Vector2 locationCoordinates{};
    };
};
