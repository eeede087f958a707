/*
 * Implements 3D vector guards, projections, rotations between directions and smoothed motion.
 * Slerp and RotateTowards split each vector into direction and length, turn the direction with
 * TurnToward and scale it by a separately changed length. When a direction is missing they fall
 * back to straight-line movement. SmoothDamp carries its state in the caller's velocity, which
 * must be passed back on each step.
 */
#include "platform/math/Vector3.h"

#include <cstdio>
#include <stdexcept>

namespace plat {

namespace {

// Some unit vector at right angles to v (v non-zero).
Vector3 AnyPerpendicular(Vector3 v) {
    // Scaling the limit by the length makes the test depend on direction alone, so v need not be a
    // unit vector.
    const Vector3 other = std::fabs(v.x) < 0.9f * v.magnitude() ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

// Rotates unit vector a toward unit vector b by angle radians in their common plane.
Vector3 TurnToward(Vector3 a, Vector3 b, float angle) {
    Vector3 axis = Vector3::Cross(a, b);
    // Parallel or opposite vectors define no plane, so any perpendicular axis serves; for opposite
    // ones this picks one of many equal paths.
    if (axis.sqrMagnitude() < 1e-12f) axis = AnyPerpendicular(a);
    axis = axis.normalized();
    // Rodrigues, with axis at right angles to a.
    const Vector3 perp = Vector3::Cross(axis, a);
    // perp is a unit vector a quarter turn ahead of a, so the cosine and sine blend moves along
    // the circle through both.
    return (a * std::cos(angle) + perp * std::sin(angle)).normalized();
}

}  // namespace

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

float& Vector3::operator[](int i) {
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index");
    }
}

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    // Shorter vectors give zero, which callers can test to detect a missing direction.
    return m > 1e-5f ? *this / m : zero();
}

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From the origin toward (3, 4, 0) with a step of 2, the distance is 5 and the result is (1.2,
    // 1.6, 0).
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The sign is positive when the turn's cross product points to the same side as axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // With a zero normal the projection is zero, so v returns unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // inNormal must have unit length, as nothing divides by it. (1, -1, 0) against (0, 1, 0) has
    // dot -1 and becomes (1, 1, 0).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float ma = a.magnitude();
    const float mb = b.magnitude();
    // A vector this short has no usable direction to turn from or to.
    if (ma < 1e-6f || mb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 ua = a / ma;
    const Vector3 ub = b / mb;
    const float angle = Angle(ua, ub) * Mathf::Deg2Rad;
    // Length is blended apart from direction: halfway from (1, 0, 0) to (0, 3, 0) is length 2 at
    // 45 degrees, about (1.41, 1.41, 0).
    const float length = ma + (mb - ma) * t;
    return TurnToward(ua, ub, angle * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float mc = current.magnitude();
    const float mt = target.magnitude();
    if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 uc = current / mc;
    const Vector3 ut = target / mt;
    const float angle = Angle(uc, ut) * Mathf::Deg2Rad;
    const float length = Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
    // Using ut directly stops the turn from passing the target direction. The length may still be
    // on its way.
    if (angle <= maxRadiansDelta) return ut * length;
    return TurnToward(uc, ut, maxRadiansDelta) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Zero, negative and NaN time steps leave both position and velocity as they are.
    if (!(deltaTime > 0.0f)) return current;
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: at x = 1 the divisor is 2.715 and decay is about
    // 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Saved because target is replaced below by a possibly nearer point.
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, and so its speed: maxSpeed 10 with smoothTime 0.5 caps
    // it at 5 units.
    const Vector3 change = ClampMagnitude(current - target, maxChange);
    target = current - change;
    // One step of a critically damped spring, which settles without oscillating; temp feeds both
    // the new velocity and the new position.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // Leftover velocity would carry the next step past the target.
        currentVelocity = zero();
    }
    return output;
}

}  // namespace plat
