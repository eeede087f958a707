/*
 * Plain value type whose arithmetic works component by component, with w treated like x, y and z
 * in lengths and dot products. Nothing here divides by w: FromVector3 sets it and xyz drops it
 * unchanged.
 */
#pragma once
// 4D vector: homogeneous points, matrix columns, colours as plain numbers.
#include "platform/math/Vector3.h"

namespace plat {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    static constexpr Vector4 FromVector3(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
    Vector3 xyz() const { return {x, y, z}; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

inline Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(Vector4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline Vector4 operator*(float s, Vector4 a) {
    return a * s;
}
inline Vector4 operator/(Vector4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
// Approximate: equal when closer than 1e-5.
inline bool operator==(Vector4 a, Vector4 b) {
    // Compares squared values, so no square root is needed: 1e-5 squared is 1e-10. A difference of
    // 4e-6 in all four components sums to 6.4e-11 and counts as equal.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vector4 a, Vector4 b) {
    // Shares the tolerance of ==; a NaN component makes this true.
    return !(a == b);
}

}  // namespace plat
