#pragma once
// Turns the radar screen toward where the pilot looks, but never more than 85 degrees from the
// cockpit's forward direction.
#include "platform/engine/Essentials.h"

class RadarRotator : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RadarRotator)

    plat::Ref<plat::Transform> cam;  // the head camera

    void Update() override;
};
