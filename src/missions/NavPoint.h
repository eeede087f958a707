#pragma once
// A fly-to marker: shown on the radar while its bound objective is in progress, and completes
// that objective when the player's ship comes within 100 units.
#include "platform/engine/core/Component.h"

class Objective;
class radarTracked;

class NavPoint : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavPoint)
    static constexpr float range = 100;

    int id = 0;                      // matched by the fly-to objective builder
    Objective* objective = nullptr;  // bound when the stage starts

    void Start() override;
    void Update() override;

private:
    radarTracked* blip = nullptr;
};
