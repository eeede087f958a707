#pragma once
// A map slide: the star map with the player's place on it and a route.
#include <vector>

#include "missions/briefing/BriefingSlideBase.h"
#include "missions/navcomp/SolarSystemLocation.h"

class BriefingSlide : public BriefingSlideBase {
public:
    SolarSystemLocation::Reference location;
    std::vector<SolarSystemLocation::InSystemReference> route;  // points of the line, in order
    // The route set to none: the line hides. An empty route leaves the line as the slide before
    // left it.
    bool hideRoute = false;
};
