#pragma once
// 4x4 matrix, column-major storage, acting on column vectors (M * v).
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"

namespace plat {

struct Matrix4x4 {
    // Element (row, col) is e[col * 4 + row].
    float e[16] = {};

    float& m(int row, int col) { return e[col * 4 + row]; }
    float m(int row, int col) const { return e[col * 4 + row]; }
    float& operator()(int row, int col) { return m(row, col); }
    float operator()(int row, int col) const { return m(row, col); }

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }

    // The zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const;

    Vector4 GetColumn(int col) const;
    void SetColumn(int col, Vector4 v);
    Vector4 GetRow(int row) const;
    void SetRow(int row, Vector4 v);

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform (ignores the bottom row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace plat
