/*
 * Checks that Matrix4x4 composes, inverts and applies transforms in the order and layout the math
 * code relies on. Expected values come from the equivalent quaternion and vector operations or
 * from small cases worked by hand. Whole matrices are compared cell by cell through Near, points
 * and vectors through their own equality.
 */
#include "MathTestUtil.h"

using plat::Matrix4x4;
using plat::Quaternion;
using plat::Vector3;
using plat::Vector4;

namespace {

::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
    // Stops at the first cell that differs and names its row and column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m(r, c) - b.m(r, c)) > tol)
                return ::testing::AssertionFailure()
                       << "(" << r << "," << c << "): " << a.m(r, c) << " vs " << b.m(r, c);
    return ::testing::AssertionSuccess();
}

// Uneven values with a different scale on each axis, so that a swapped order, axis or sign cannot
// give the right answer by chance.
const Vector3 kPos{1, -2, 3};
const Quaternion kRot = Quaternion::Euler(20, -35, 110);
const Vector3 kScale{2, 0.5f, 3};

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Matrix4x4 m = Matrix4x4::TRS(kPos, kRot, kScale);
    const Vector3 p{0.3f, 4, -1};
    EXPECT_EQ(m.MultiplyPoint3x4(p), kPos + kRot * Vector3::Scale(kScale, p));
    // The bottom row of a TRS matrix is 0, 0, 0, 1, so w stays 1 and the divide in MultiplyPoint
    // changes nothing.
    EXPECT_EQ(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    // A direction is rotated and scaled but not moved.
    EXPECT_EQ(m.MultiplyVector(p), kRot * Vector3::Scale(kScale, p));
    // Column-major: translation sits in column 3, which is e[12..14].
    EXPECT_EQ(m.GetColumn(3), (Vector4{kPos.x, kPos.y, kPos.z, 1}));
    EXPECT_EQ(m.e[12], kPos.x);
    // Column 0 is where the local x axis ends up, stretched by the x scale.
    EXPECT_EQ(m.GetColumn(0).xyz(), kRot * Vector3::right() * kScale.x);
    EXPECT_TRUE(Near(Matrix4x4::Translate(kPos) * Matrix4x4::Rotate(kRot) * Matrix4x4::Scale(kScale), m));
}

TEST(Matrix4x4, InverseRoundTrips) {
    const Matrix4x4 m = Matrix4x4::TRS(kPos, kRot, kScale);
    const Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(Near(inv * m, Matrix4x4::identity()));
    EXPECT_TRUE(Near(m * inv, Matrix4x4::identity()));
    const Vector3 p{7, 8, -9};
    EXPECT_EQ(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // A pure rotation's inverse is its transpose.
    const Matrix4x4 r = Matrix4x4::Rotate(kRot);
    EXPECT_TRUE(Near(r.inverse(), r.transpose()));
    EXPECT_TRUE(Near(r.inverse(), Matrix4x4::Rotate(Quaternion::Inverse(kRot))));
    // Singular: zero, not garbage.
    EXPECT_TRUE(Matrix4x4::TRS(kPos, kRot, {1, 0, 1}).inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, ProductOrderAndProjectivePoints) {
    const Matrix4x4 t = Matrix4x4::Translate({5, 0, 0});
    const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // t * r rotates first: forward -> right, then moves.
    EXPECT_EQ((t * r).MultiplyPoint(Vector3::forward()), (Vector3{6, 0, 0}));
    // r * t moves first: forward becomes (5, 0, 1), then the quarter turn sends 5 right to 5 back
    // and 1 forward to 1 right.
    EXPECT_EQ((r * t).MultiplyPoint(Vector3::forward()), (Vector3{1, 0, -5}));

    Matrix4x4 p = Matrix4x4::identity();
    p.SetRow(3, {0, 0, 1, 0});  // w = z
    // w comes out as 2, so MultiplyPoint halves the point, while the 3x4 form ignores the bottom
    // row. The Vector4 product below keeps w = 2 without dividing.
    EXPECT_EQ(p.MultiplyPoint({2, 4, 2}), (Vector3{1, 2, 1}));
    EXPECT_EQ(p.MultiplyPoint3x4({2, 4, 2}), (Vector3{2, 4, 2}));
    EXPECT_EQ(p * (Vector4{2, 4, 2, 1}), (Vector4{2, 4, 2, 2}));

    Matrix4x4 c;
    c.SetColumn(1, {1, 2, 3, 4});
    // Indices are row first, then column, in m() as in the call operator: row 2 of column 1 holds
    // 3.
    EXPECT_EQ(c.m(2, 1), 3.0f);
    EXPECT_EQ(c(3, 1), 4.0f);
    EXPECT_EQ(c.transpose().GetRow(1), (Vector4{1, 2, 3, 4}));
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(c.isIdentity());
}

}  // namespace
