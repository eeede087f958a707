#pragma once
// Leads a ship along an AI_Path: a hidden target point moves ahead of the ship four times a
// second while the ship keeps up, and the steering flies at it. Each advance and the arrival go
// to the current mission stage.
#include "platform/engine/Essentials.h"

class AI_Path;

class AI_FollowPath : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_FollowPath)

    plat::Ref<AI_Path> path;
    float leadingDistance = 1000;
    float endDistance = 50;
    float step = 0.02f;
    float percentCompleted = 0;

    plat::GameObject* PathTarget() const { return target.get(); }
    bool Arrived() const { return arrived; }

    void Start() override;
    void OnDestroy() override;

private:
    void Begin();
    plat::Routine Stepping();

    float leadingDistanceSqr = 0, endDistanceSqr = 0;
    plat::Ref<plat::GameObject> target;
    bool arrived = false;
};
