#pragma once
// Spins its object about an axis of its own at a steady rate (a hyper gate's ring, which the
// gate switches on and off with its open state).
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class RotateAboutAxis : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RotateAboutAxis)

    plat::Vector3 axis{0, 0, 1};  // in the object's own frame; need not be unit length
    float degreesPerSecond = 30;

    void Update() override;
};
