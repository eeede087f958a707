#pragma once
// The star maps' pictures: each system's background (its star, dust and the orbits its places
// lie on) and the icons the map panel places, coloured in the picture since the panel draws them
// untinted. The orbits are drawn through the places of the map's data, so the picture and the
// icons agree after any change to the data (regenerate the pictures).
#include <string>
#include <vector>

#include "Scenery.h"

namespace texgen {

class StarMaps {
public:
    struct System {
        std::string name;     // the picture's file name, "Maps/<name>"
        std::string mapFile;  // the map's data, for its places' positions
        float sun[3];         // the star's colour; all 0 for a system without one in view
        float dust[3];        // the dust clouds' colour
        float dustAmount;     // 0..1
        unsigned seed;
    };
    static const std::vector<System>& Systems();
    // The places' positions (x, y pairs) of a map data file; empty when it does not read.
    static std::vector<float> Positions(const std::string& mapFile);
    static Rgba Background(const System& s, const std::vector<float>& positions);

    static Rgba StationIcon();
    static Rgba HyperGateIcon();
    static Rgba GasGiantIcon();
    static Rgba AsteroidsIcon();
    static Rgba IceFieldIcon();
    static Rgba YouAreHere();
    static Rgba HighlightRing();
};

}  // namespace texgen
