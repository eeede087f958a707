#pragma once
// First-order intercept: where to aim so that a projectile of constant speed meets a target that
// keeps its current velocity. Shared by missile guidance and AI aiming.
#include "platform/math/Vector3.h"

class PredictTrajectory {
public:
    // The aim point from the shooter at sPos for a target now at tPos that was at tLastPos
    // tLastDeltaTime seconds ago. With no elapsed time (a paused frame) the target counts as at
    // rest; without a positive intercept time the aim is the target itself.
    static plat::Vector3 Predict(const plat::Vector3& sPos, const plat::Vector3& tPos, const plat::Vector3& tLastPos,
                                 float tLastDeltaTime, float pSpeed);
    // The time t with |dist + tVel t| = pSpeed t: the root that is positive when the projectile
    // is faster than the target, possibly negative; -1 when there is no real root, or when the
    // target recedes exactly as fast as the projectile (the meeting is infinitely far off).
    static float GetProjFlightTime(const plat::Vector3& dist, const plat::Vector3& tVel, float pSpeed);
};
