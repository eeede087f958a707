#pragma once
// The briefing projection's pictures ("Briefing/Images/<name>"): each subject as a schematic, a
// pale cyan line drawing with a darker fill on a blue grid, 640 x 360 so that it fills the
// projection's frame across (the frame shows a picture wider than high at its full width).
#include <string>
#include <vector>

#include "Scenery.h"

namespace texgen {

class BriefingImages {
public:
    struct Picture {
        std::string name;
        Rgba image;
    };
    static std::vector<Picture> All();
};

}  // namespace texgen
