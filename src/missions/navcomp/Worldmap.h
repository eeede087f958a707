#pragma once
// A decorative globe or map model that turns slowly about its own up axis.
#include "platform/engine/core/Component.h"

class Worldmap : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Worldmap)

    static constexpr float kDegreesPerSecond = 3;

    void Update() override;
};
