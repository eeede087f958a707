/*
 * Builds, inverts, reads and applies 4x4 transforms held as sixteen floats with (row, col) at
 * e[col * 4 + row]. TRS fills a matrix from position, rotation and scale, and the products then
 * carry points, directions or other matrices through it. MultiplyPoint reuses MultiplyPoint3x4 and
 * adds the perspective division. Results are built in a fresh matrix whose elements start at zero,
 * which TRS and inverse both rely on.
 */
#include "platform/math/Matrix4x4.h"

#include <stdexcept>

namespace plat {

// Expects a unit quaternion, since q is used without being normalized. For a quarter turn about y,
// q = (0, 0.7071, 0, 0.7071) gives yy = wy = 0.5, so m(0, 0) = 0, m(2, 0) = -1 and m(0, 2) = 1: +x
// goes to -z and +z goes to +x.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each scale factor multiplies a whole column, which equals rotation times a diagonal scale
    // matrix, so scaling happens along the axes before they are turned.
    r.m(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.m(1, 0) = 2 * (xy + wz) * s.x;
    r.m(2, 0) = 2 * (xz - wy) * s.x;
    r.m(0, 1) = 2 * (xy - wz) * s.y;
    r.m(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.m(2, 1) = 2 * (yz + wx) * s.y;
    r.m(0, 2) = 2 * (xz + wy) * s.z;
    r.m(1, 2) = 2 * (yz - wx) * s.z;
    r.m(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.m(0, 3) = pos.x;
    r.m(1, 3) = pos.y;
    r.m(2, 3) = pos.z;
    // The other three elements of the bottom row keep their initial zero, which makes the matrix
    // affine.
    r.m(3, 3) = 1;
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // The flat indices below suit either storage order, because the inverse of a transpose is the
    // transpose of the inverse.
    const float* a = e;
    float inv[16];
    // inv collects the adjugate: each entry is a signed 3x3 determinant, still to be divided by
    // the full determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first four elements, reusing cofactors already computed.
    // For a scale of (2, 4, 5), inv[0] is 4 * 5 * 1 = 20 and det is 40, so the first result
    // element becomes 20 / 40 = 0.5.
    const double det =
        double(a[0]) * inv[0] + double(a[1]) * inv[4] + double(a[2]) * inv[8] + double(a[3]) * inv[12];
    Matrix4x4 r;
    // r is still all zero here. Only an exact zero or a non-finite determinant stops the
    // inversion, so a nearly singular matrix goes on and can give very large elements.
    if (det == 0.0 || !std::isfinite(det)) return r;
    const double k = 1.0 / det;
    for (int i = 0; i < 16; ++i) r.e[i] = static_cast<float>(inv[i] * k);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m(row, col) = m(col, row);
    return r;
}

// Compares exactly, so a matrix multiplied by its computed inverse may fail on rounding alone. A
// NaN element also gives false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i)
        if (e[i] != identity().e[i]) return false;
    return true;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    // m() does no range check, so column 4 would read past the end of e.
    if (col < 0 || col > 3) throw std::out_of_range("Matrix4x4 column");
    return {m(0, col), m(1, col), m(2, col), m(3, col)};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    // Checked before the first write, so a bad index leaves the matrix unchanged.
    if (col < 0 || col > 3) throw std::out_of_range("Matrix4x4 column");
    m(0, col) = v.x;
    m(1, col) = v.y;
    m(2, col) = v.z;
    m(3, col) = v.w;
}

Vector4 Matrix4x4::GetRow(int row) const {
    // A bad row would not always leave the array: m(4, 0) is e[4], which is really element (0, 1).
    if (row < 0 || row > 3) throw std::out_of_range("Matrix4x4 row");
    return {m(row, 0), m(row, 1), m(row, 2), m(row, 3)};
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    if (row < 0 || row > 3) throw std::out_of_range("Matrix4x4 row");
    m(row, 0) = v.x;
    m(row, 1) = v.y;
    m(row, 2) = v.z;
    m(row, 3) = v.w;
}

// For a bottom row of (0, 0, 0, 1), as TRS makes, w is 1 and the division changes nothing. With
// (0, 0, 1, 0) and p.z = 4, the result is divided by 4. When w is 0 the undivided point is
// returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector3 r = MultiplyPoint3x4(p);
    const float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    return w != 0.0f ? r / w : r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out the fourth column but keeps the scale, so a unit direction may come back with another
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

// Applied to a column vector, a * b acts with b first and then a. The sums go into r, so assigning
// the result back to an operand is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m(row, k) * b.m(k, col);
            r.m(row, col) = s;
        }
    return r;
}

// v.w weights the translation column: 1 moves the vector, 0 leaves it unmoved. The resulting w is
// returned without dividing by it.
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a.m(0, 0) * v.x + a.m(0, 1) * v.y + a.m(0, 2) * v.z + a.m(0, 3) * v.w,
            a.m(1, 0) * v.x + a.m(1, 1) * v.y + a.m(1, 2) * v.z + a.m(1, 3) * v.w,
            a.m(2, 0) * v.x + a.m(2, 1) * v.y + a.m(2, 2) * v.z + a.m(2, 3) * v.w,
            a.m(3, 0) * v.x + a.m(3, 1) * v.y + a.m(3, 2) * v.z + a.m(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.e[i] != b.e[i]) return false;
    return true;
}

}  // namespace plat
