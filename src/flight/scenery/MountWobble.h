#pragma once
// A gun mount that never sits quite still: it eases its local rotation to a small random tilt
// about x and y, and on arriving picks the next one.
#include "platform/engine/core/Component.h"

class MountWobble : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MountWobble)

    float maxDegrees = 1;
    float wobbleTime = 0.25f;  // s per tilt

    void StartWobble();

    void Start() override;
};
