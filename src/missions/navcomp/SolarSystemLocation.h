#pragma once
// A place on a star map (a station, a gate, ...) with its position in the map's square from -1
// to 1, and the references by which stages and briefings name a place.
#include <string>
#include <utility>

#include "flight/EnemyType.h"
#include "platform/math/Vector2.h"

class SolarSystemMap;

class SolarSystemLocation {
public:
    // A map and either a named location on it or coordinates.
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

    EnemyType enemyType = EnemyType::Unknown;  // its name stands in for an empty display name
    std::string displayName;
    plat::Vector2 position{};
    std::string icon;                        // sprite; empty for none
    const SolarSystemMap* system = nullptr;  // the map it belongs to

    std::string GetDisplayName() const;
};
