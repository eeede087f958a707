#pragma once
// Fires an AI ship's primary weapons (a normal-priority AI process): when the aim point lies
// within a few degrees of the gun, within range and with a clear line, or when anything of an
// opposing side crosses the barrel's line.
#include <array>

#include "ai/AI_Process.h"
#include "platform/physics/RaycastHit.h"

class AI_Target;
class WeaponSystem;

class AI_Firing : public AI_Process {
public:
    KORVANE_COMPONENT(AI_Firing)

    float blockCheckRadius = 0;  // 0: a thin ray
    float primaryFireAngle = 5;  // degrees
    float secondaryFireAngle = 30;
    float ignoreHitsNearerThan = 10;
    bool fireAtOpportunities = true;

    void ProcessAI() override;
    bool HighPriority() const override { return false; }

    bool Blocked() const { return blocked; }
    bool InRange() const { return inRange; }
    int ShotsFired() const { return shotsFired; }

    void Start() override;

private:
    void Fire();

    plat::Ref<AI_Target> target;
    plat::Ref<WeaponSystem> ws;
    int obstableLayerMask = 0;
    int opportunistLayerMask = 0;
    bool blocked = false;
    bool inRange = false;
    float primaryFireAngleCos = 1;
    int shotsFired = 0;
    std::array<plat::RaycastHit, 16> rayHits{};
};
