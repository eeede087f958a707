#pragma once
// How a force or torque given to a rigid body is applied.

namespace plat {

enum class ForceMode {
    Force,           // continuous, over the physics step, scaled by mass
    Acceleration,    // continuous, ignoring mass
    Impulse,         // at once, scaled by mass
    VelocityChange,  // at once, ignoring mass
};

}  // namespace plat
