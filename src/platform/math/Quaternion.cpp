/*
 * Creates, combines, blends and measures rotations stored as quaternions. Angles, axes and bases
 * are turned into half-angle form, and eulerAngles goes back through rotation matrix entries.
 * Blending first picks the nearer of b and -b, which are the same rotation, then normalizes the
 * weighted sum. Normalize is the common fallback that turns unusable lengths into identity, while
 * the product operator leaves length as it comes.
 */
#include "platform/math/Quaternion.h"

#include <cstdio>

namespace plat {

namespace {

// Rotation whose columns are the given orthonormal axes (right, up, forward).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes a root for a component that is not small and divides the others by it, so
    // s stays well away from zero. Identity has trace 3, giving s = 4 and w = 1. A half turn about
    // x has trace -1 and takes the next branch, where s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// Some unit vector at right angles to unit vector v.
Vector3 AnyPerpendicularToUnit(Vector3 v) {
    // A vector close to the x axis would give a nearly zero cross product with right, so up is
    // used instead.
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, other).normalized();
}

// fmod keeps the sign of its input, so -30 stays -30 and is then lifted to 330.
float WrapDegrees(float deg) {
    float a = std::fmod(deg, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
    // range.
    if (a >= 360.0f) a = 0.0f;
    return a;
}

}  // namespace

// Order matters: a * b turns by b first, then by a. Long chains can drift from unit length because
// nothing is normalized here.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as q * v * conjugate(q) for a unit q, using two cross products instead of
// two quaternion products.
Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Quaternions store half angles: Euler(0, 90, 0) has hy at 45 degrees and yields about (0,
    // 0.7071, 0, 0.7071).
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Entries of the rotation matrix Ry * Rx * Rz that the angles are read from.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // A root is never negative, so x is read back between -90 and 90 before wrapping. Euler(100,
    // 0, 0) therefore returns as (80, 180, 180), the same rotation in other angles.
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    float ax, ay, az;
    if (cosX > 1e-4f) {
        ax = std::atan2(-m12, cosX);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Pitched straight up or down: yaw and roll share one axis, so put it all in yaw.
        ax = m12 < 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With x at 90 this reads y - z, so y = 50 and z = 20 come back as y = 30 and z = 0. With
        // x at -90 it reads y + z.
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg),
            WrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // An axis too short to normalize comes back as zero and has no direction to turn about.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float h = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    // Rounding could leave w just outside [-1, 1], where acos gives NaN. A negative w is kept, so
    // w = -0.5 reports 240 degrees.
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    // This is the sine of the half angle, the factor that scales the axis inside the quaternion.
    const float s = std::sqrt(1.0f - w * w);
    if (s < 1e-6f) {
        axis = Vector3::right();
    } else {
        axis = Vector3{q.x / s, q.y / s, q.z / s};
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // up is not normalized, so a very short up gives a tiny cross product just as a parallel one
    // does.
    const Vector3 r = Vector3::Cross(up, f);
    // Up along forward (or zero): no roll reference, take the shortest turn from +z.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    const Vector3 rn = r.normalized();
    return FromBasis(rn, Vector3::Cross(f, rn), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d vanish, so a half turn about some
    // perpendicular axis is chosen.
    if (d < -0.999999f) return AngleAxis(180.0f, AnyPerpendicularToUnit(a));
    const Vector3 c = Vector3::Cross(a, b);
    // The sum has the half-angle form up to a common factor. At 90 degrees the cross product has
    // length 1 and w is 1, which normalize to 0.7071 each.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    // Dividing by the squared length makes this a true inverse for non-unit input too.
    const float n = Dot(q, q);
    if (n == 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosT = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (cosT < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosT = -cosT;
    }
    float wa, wb;
    // Near-equal inputs would divide by a sine close to zero, so plain linear weights are used.
    // This also keeps a dot product rounded above 1 away from acos.
    if (cosT > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosT);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Follows the same arc as the spherical blend, but the turning speed varies with t.
Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float s = 1.0f - t;
    return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // At 90 degrees apart and a limit of 30, t is 1/3. The cap of 1 prevents overshoot, while a
    // negative limit turns away from the goal.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal. Differences below roughly 0.16 degrees then
    // report as 0, which makes RotateTowards snap to its goal.
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float n = std::sqrt(Dot(q, q));
    // The negated comparison also catches NaN, which would pass a plain n <= 1e-20f test.
    if (!(n > 1e-20f) || !std::isfinite(n)) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

std::string Quaternion::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buf;
}

}  // namespace plat
