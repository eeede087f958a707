#pragma once
// A picture slide, with an optional highlight ring on it.
#include <optional>
#include <string>

#include "missions/briefing/BriefingSlideBase.h"
#include "platform/math/Vector3.h"

class BriefingImage : public BriefingSlideBase {
public:
    std::string resourceName;  // under "Briefing/Images/"
    // x, y: the ring's place in half-widths of the frame from its centre; z: its size factor.
    std::optional<plat::Vector3> highlight;
};
