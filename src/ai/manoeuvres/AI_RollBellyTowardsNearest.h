#pragma once
// Keeps a ship's belly toward the nearest of several objects (a freighter under a station, a
// miner over an asteroid).
#include <vector>

#include "platform/engine/Essentials.h"

class AI_Steering;

class AI_RollBellyTowardsNearest : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_RollBellyTowardsNearest)
    std::vector<plat::Ref<plat::GameObject>> targets;

    void Start() override;
    void Update() override;

private:
    plat::Ref<AI_Steering> steering;
};
