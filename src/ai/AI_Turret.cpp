/*
 * Turns a turret's yaw and pitch mechanisms until the barrel points at its AI_Target's predicted
 * position. Each step measures the remaining error in the barrel's own frame, shapes it into
 * requests between the two mechanisms' rates, turns them, and then holds the elevation within its
 * limits. Nothing moves unless the target, the barrel and both mechanisms are present.
 */
#include "ai/AI_Turret.h"

#include <cmath>

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "core/MyUtils.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_Turret::Start() {
    AI_Process::Start();
    target = Ref<AI_Target>(GetComponent<AI_Target>());
    if (yawMechanism) yawMechanismTransform = Ref<Transform>(yawMechanism->transform());
    if (pitchMechanism) pitchMechanismTransform = Ref<Transform>(pitchMechanism->transform());
    // The first mount of hardPoint1 stands for the barrel; its forward axis is what gets aimed.
    if (auto* ws = GetComponent<WeaponSystem>(); ws && !ws->hardPoint1.empty() && ws->hardPoint1[0])
        barrelDirection = Ref<Transform>(ws->hardPoint1[0]->transform());
    ProcessAI();
}

// Local x turns downward and is read as 0 to 360, so 350 means 10 degrees up and 10 means -10.
float AI_Turret::Elevation() const {
    if (!pitchMechanismTransform) return 0;
    const float x = pitchMechanismTransform->localEulerAngles().x;
    return x <= 180 ? -x : 360 - x;
}

void AI_Turret::ProcessAI() {
    // Turns by this frame's time: the scheduler runs the process only on some frames, so a turret
    // in a busy scene turns more slowly, which the fight's balance takes as given.
    const float t = float(Time::deltaTime);
    if (!target || !target->Target() || !barrelDirection || !yawMechanismTransform ||
        !pitchMechanismTransform)
        return;
    // Being relative to the barrel, the angles are what is still left to turn and shrink to 0 on
    // target.
    Vector3 v =
        barrelDirection->InverseTransformDirection(target->predictedPosition - barrelDirection->position());
    if (v.sqrMagnitude() == 0) return;
    v = v.normalized();
    const float yawAngle = AI_Steering::GetYaw(v);
    float pitchAngle = AI_Steering::GetPitch(v);
    if (std::fabs(yawAngle) > 90) pitchAngle = 0;  // behind: come round first
    yawRequest =
        turnResponse.Evaluate(MyUtils::MapInterval(yawAngle, -useCurveBelowAngle, useCurveBelowAngle, -1, 1));
    pitchRequest = turnResponse.Evaluate(
        MyUtils::MapInterval(pitchAngle, -useCurveBelowAngle, useCurveBelowAngle, -1, 1));
    // Both errors must be within tolerance to stop, which keeps the barrel from trembling around
    // the aim point. The requests above are still updated.
    if (std::fabs(yawAngle) < toleranceAngle && std::fabs(pitchAngle) < toleranceAngle) return;
    // With a yawRate of 60, a request of 0.5 over a 0.02 s frame turns 0.6 degrees.
    if (yawRequest != 0) yawMechanismTransform->Rotate(Vector3::up(), t * yawRequest * yawRate);
    // A positive request raises the barrel, which is a negative turn about x.
    if (pitchRequest != 0) pitchMechanismTransform->Rotate(Vector3::right(), -(t * pitchRequest * pitchRate));
    // Read after the turn, so a step past a limit is pulled back at once. The limits are
    // elevations, up positive, hence the minus signs below.
    const float elevation = Elevation();
    if (elevation < pitchMin)
        pitchMechanismTransform->set_localRotation(Quaternion::Euler(-pitchMin, 0, 0));
    else if (elevation > pitchMax)
        pitchMechanismTransform->set_localRotation(Quaternion::Euler(-pitchMax, 0, 0));
}

// The mechanisms' transforms are taken in Start, so replacing a mechanism later has no effect.
void AI_Turret::Register(TypeRegistry& types) {
    plat::Register<AI_Turret>(types, [](TypeBuilder<AI_Turret>& t) {
        t.Field("yawMechanism", &AI_Turret::yawMechanism);
        t.Field("pitchMechanism", &AI_Turret::pitchMechanism);
        t.Field("yawRate", &AI_Turret::yawRate);
        t.Field("pitchRate", &AI_Turret::pitchRate);
        t.Field("pitchMin", &AI_Turret::pitchMin);
        t.Field("pitchMax", &AI_Turret::pitchMax);
        t.Field("toleranceAngle", &AI_Turret::toleranceAngle);
        t.Field("turnResponse", &AI_Turret::turnResponse);
        t.Field("useCurveBelowAngle", &AI_Turret::useCurveBelowAngle);
    });
}
