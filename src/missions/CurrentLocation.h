#pragma once
// Which star map and which place a mission scene is: set in the scene ("map" names the map
// resource) and changed by the stage that plays there.
#include <memory>
#include <string>

#include "missions/navcomp/SolarSystemLocation.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/core/Component.h"

class CurrentLocation : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CurrentLocation)

    std::string map;                                               // the scene's own map resource name
    std::shared_ptr<const SolarSystemMap> system;                      // loaded from `map` when it wakes
    std::shared_ptr<const SolarSystemLocation> hardCodedLocation;  // a place of a map, kept with it
    plat::Vector2 location{};                                      // coordinates when no place is named
    std::string locationName;

    void Awake() override;
};
