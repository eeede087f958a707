#pragma once
// Lets a ship's primary guns swivel slightly in their mounts toward the aim point, with a small
// random wobble, so an AI ship need not point its whole hull exactly (a normal-priority process).
#include <vector>

#include "ai/AI_Process.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"

class AI_Target;
class WeaponSystem;

class AI_MountAiming : public AI_Process {
public:
    KORVANE_COMPONENT(AI_MountAiming)

    float maxGimbalDegrees = 1;
    float maxInaccuracyDegrees = 1;
    float inaccuracyRefresh = 0.25f;
    plat::Ref<WeaponSystem> weaponSystem;

    void ProcessAI() override;
    bool HighPriority() const override { return false; }
    void Start() override;

private:
    plat::Ref<AI_Target> target;
    double lastRefreshTime = 0;
    plat::Vector2 inaccuracy;
    std::vector<plat::Quaternion> restRotations;  // each hardpoint's local rotation at start
};
