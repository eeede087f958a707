#pragma once
// For opening a stage scene on its own: makes the named mission current at stage 0 without
// loading anything, then after 1 s advances it, so its stage 1 is played.
#include <string>

#include "platform/engine/core/Component.h"

class FakeMissionStart : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FakeMissionStart)
    std::string missionName;

    void Awake() override;
    void CompleteMission();
};
