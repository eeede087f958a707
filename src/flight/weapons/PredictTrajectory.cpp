/*
 * Estimates the target's velocity from two positions, solves a quadratic for the projectile's
 * flight time, and moves the target ahead by that time.
 */
#include "flight/weapons/PredictTrajectory.h"

#include <cmath>

using namespace plat;

Vector3 PredictTrajectory::Predict(const Vector3& sPos, const Vector3& tPos, const Vector3& tLastPos,
                                   float tLastDeltaTime, float pSpeed) {
    const Vector3 tVel = tLastDeltaTime > 0 ? (tPos - tLastPos) / tLastDeltaTime : Vector3::zero();
    const float t = GetProjFlightTime(tPos - sPos, tVel, pSpeed);
    return t > 0 ? tPos + tVel * t : tPos;
}

float PredictTrajectory::GetProjFlightTime(const Vector3& dist, const Vector3& tVel, float pSpeed) {
    const float a = Vector3::Dot(tVel, tVel) - pSpeed * pSpeed;
    const float b = 2 * Vector3::Dot(tVel, dist);
    const float c = Vector3::Dot(dist, dist);
    const float disc = b * b - 4 * a * c;
    if (!(disc > 0)) return -1;
    const float denominator = std::sqrt(disc) - b;
    // This form of the root does not divide by a, so equal speeds work: at distance 10, closing at
    // 5 with pSpeed 5, a is 0, b is -100, c is 100, and t = 200 / 200 = 1.
    const float t = 2 * c / denominator;
    return denominator != 0 && std::isfinite(t) ? t : -1;
}
