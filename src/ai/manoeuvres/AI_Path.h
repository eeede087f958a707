#pragma once
// A scripted route: its points in order, through which a smooth curve runs.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/math/Vector3.h"

class AI_Path : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_Path)
    std::vector<plat::Ref<plat::Transform>> path;

    // The point at a fraction (0..1) of the curve's length.
    plat::Vector3 PointAt(float fraction);

private:
    std::vector<plat::Vector3> points;  // reused, so a step allocates nothing once warm
};
