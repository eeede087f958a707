#pragma once
// A star-system map: a background picture and its named places. Read from the resource
// "Maps/<name>":
//   {"systemName": "Juniper", "background": "Maps/Juniper",
//    "locations": [{"enemyType": "Base", "displayName": "Brinthorn", "position": [0.3, 0.2],
//                   "icon": "Maps/Icons/Station"}]}
#include <memory>
#include <string>
#include <vector>

#include "missions/navcomp/SolarSystemLocation.h"

class SolarSystemMap {
public:
    std::string systemName;
    std::string background;                      // sprite
    std::vector<SolarSystemLocation> locations;  // in the map's order

    // The map resource "Maps/<name>"; none (the reasons logged when it does not read) when missing.
    static std::shared_ptr<SolarSystemMap> Load(const std::string& name);
    // The first place whose display name, or else whose kind, is `aName`; none for an empty name
    // and, with a warning, when no place matches.
    const SolarSystemLocation* FindLocation(const std::string& aName) const;
};
