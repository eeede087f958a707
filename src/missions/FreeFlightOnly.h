#pragma once
// An object of a scene's own that belongs to free flight only (the scene opened by itself, as
// the flight test scene is): when a mission stage is played in the scene it is switched off as
// the scene wakes, so that a mission's fight is what the mission brings and nothing more.
#include "platform/engine/core/Component.h"

class FreeFlightOnly : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FreeFlightOnly)

    void Awake() override;
};
