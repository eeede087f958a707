/*
 * Defines a pair of floats with small inline arithmetic, passed by value throughout. Longer
 * operations are declared here and build on the same operators and on sqrMagnitude. Equality is
 * approximate, so it suits computed positions but not exact keys.
 */
#pragma once
// 2D vector for screen, stick and UI values.
#include <string>

#include "platform/math/Mathf.h"

namespace plat {

struct Vector2 {
    // The defaults make a plain Vector2 the zero vector.
    float x = 0, y = 0;

    float operator[](int i) const;
    float& operator[](int i);

    // Avoids the root, so it is the cheaper choice for comparing lengths; compare it with a
    // squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const;
    // A vector too short for normalized() becomes zero here, not unit length.
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 left() { return {-1, 0}; }

    // Equals the product of both lengths and the cosine of the angle between them, so it is 0 at
    // right angles.
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Same size as Angle, with a sign that flips when from and to are swapped.
    static float SignedAngle(Vector2 from, Vector2 to);
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
inline Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
// Lets the factor stand on the left, as in 2.0f * v.
inline Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
// There is no zero check: dividing by 0 gives infinities or NaN, so callers such as normalized()
// test the length first.
inline Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}
// Returns the changed left operand, which allows chaining.
inline Vector2& operator+=(Vector2& a, Vector2 b) {
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float s) {
    return a = a * s;
}
inline Vector2& operator/=(Vector2& a, float s) {
    return a = a / s;
}
// Approximate: equal when closer than 1e-5.
inline bool operator==(Vector2 a, Vector2 b) {
    // The limit is 1e-5 squared. Closeness does not chain: x values 0, 0.8e-5 and 1.6e-5 match
    // their neighbours, yet the first and last differ.
    return (a - b).sqrMagnitude() < 1e-10f;
}
// True for vectors holding NaN, even against themselves, because the comparison above fails.
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

}  // namespace plat
