#pragma once
// Drives a two-axis turret (a yaw mechanism carrying a pitch mechanism) toward the aim point at
// fixed rates within elevation limits; a normal-priority AI process. Firing is AI_Firing's.
#include "ai/AI_Process.h"
#include "platform/tween/AnimationCurve.h"

class AI_Target;

class AI_Turret : public AI_Process {
public:
    KORVANE_COMPONENT(AI_Turret)

    plat::Ref<plat::GameObject> yawMechanism, pitchMechanism;
    float yawRate = 10, pitchRate = 10;  // degrees/s at a full request
    float pitchMin = -5, pitchMax = 85;  // degrees, positive = barrel up
    float toleranceAngle = 0.25f;
    plat::AnimationCurve turnResponse = plat::AnimationCurve::Linear(-1, -1, 1, 1);
    float useCurveBelowAngle = 3;

    float YawRequest() const { return yawRequest; }
    float PitchRequest() const { return pitchRequest; }
    // The barrel's elevation in degrees, as the limits read it.
    float Elevation() const;

    void ProcessAI() override;
    bool HighPriority() const override { return false; }
    void Start() override;

private:
    plat::Ref<plat::Transform> yawMechanismTransform, pitchMechanismTransform, barrelDirection;
    plat::Ref<AI_Target> target;
    float yawRequest = 0, pitchRequest = 0;
};
