#pragma once
// A tracked position and orientation.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {

struct Pose {
    Vector3 position;
    Quaternion rotation;

    static constexpr Pose identity() { return {}; }
};

}  // namespace plat
