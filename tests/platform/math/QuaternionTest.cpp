/*
 * Pins the rotation conventions of Quaternion and its behaviour at the awkward inputs: gimbal
 * lock, opposite directions, zero vectors and dots that round past 1. The hand-worked table fixes
 * what Euler means, and later tests then use Euler to state their expected rotations, so a failure
 * in the table can bring down many others. Rotations are compared through SameRotation, which
 * looks at where the axes land, because two quaternions of opposite sign stand for the same
 * rotation.
 */
#include "MathTestUtil.h"

using plat::Quaternion;
using plat::Rng;
using plat::Vector3;

namespace {

// One row of the table: the vector in, turned by the Euler angles in degrees, must give the vector
// out.
struct RotateCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

// Worked by hand in the left-handed frame (x right, y up, z forward), angles applied z, x, y.
const RotateCase kRotateCases[] = {
    {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
    {{0, -90, 0}, Vector3::forward(), Vector3::left()},
    {{0, 90, 0}, Vector3::right(), Vector3::back()},
    {{0, 180, 0}, Vector3::forward(), Vector3::back()},
    {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch: nose down
    {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
    {{90, 0, 0}, Vector3::up(), Vector3::forward()},
    {{0, 0, 90}, Vector3::right(), Vector3::up()},  // roll: +x toward +y
    {{0, 0, 90}, Vector3::up(), Vector3::left()},
    {{30, 0, 0}, Vector3::forward(), {0, -0.5f, 0.8660254f}},
    {{0, 45, 0}, Vector3::forward(), {0.70710678f, 0, 0.70710678f}},
    // Order matters: x before y, z before x.
    {{90, 90, 0}, Vector3::right(), Vector3::back()},
    {{90, 90, 0}, Vector3::forward(), Vector3::down()},
    {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    {{0, 90, 90}, Vector3::right(), Vector3::up()},
};

TEST(Quaternion, EulerRotatesAsWorkedByHand) {
    for (const RotateCase& c : kRotateCases) {
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.in, c.out)
            << "Euler" << c.euler.ToString() << " * " << c.in.ToString();
    }
}

TEST(Quaternion, EulerComposesYawOfPitchOfRoll) {
    const Vector3 angles[] = {{30, 45, 60}, {90, 90, 0}, {-20, 170, 5}, {10, -80, 300}, {0, 0, 90}};
    for (Vector3 a : angles) {
        // The rightmost factor acts first, so roll is applied, then pitch, then yaw.
        const Quaternion expected = Quaternion::AngleAxis(a.y, Vector3::up()) *
                                    Quaternion::AngleAxis(a.x, Vector3::right()) *
                                    Quaternion::AngleAxis(a.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(a), expected)) << a.ToString();
    }
}

TEST(Quaternion, EulerAnglesReadBackInRange) {
    struct Case {
        Vector3 in, out;
    };
    // Each angle reads back in 0 to 360, so -30 becomes 330 and -100 becomes 260. Pitches here
    // stay within 90 degrees of level, since a steeper one reads back as another triple for the
    // same rotation: 100, 0, 0 would come out as 80, 180, 180.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},       {{0, 0, 0}, {0, 0, 0}},
        {{-30, -45, -60}, {330, 315, 300}}, {{10, 200, 300}, {10, 200, 300}},
        {{80, 170, -100}, {80, 170, 260}},  {{0, 360, 0}, {0, 0, 0}},
        {{-89, 0, 0}, {271, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3f) << c.in.ToString();
        EXPECT_NEAR(e.y, c.out.y, 1e-3f) << c.in.ToString();
        EXPECT_NEAR(e.z, c.out.z, 1e-3f) << c.in.ToString();
    }
    // Just below zero must not read back as 360.
    const Vector3 e = Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).eulerAngles();
    // Near 360 neighbouring floats lie about 3e-5 apart, so -1e-6 + 360 rounds to 360 itself, and
    // simply adding a turn would leave the range.
    EXPECT_LT(e.x, 360.0f);
    EXPECT_LT(e.y, 360.0f);
    EXPECT_LT(e.z, 360.0f);
}

TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    // The fixed seed makes every run draw the same rotations, so the case number in a failure is
    // enough to reproduce it.
    Rng rng(11);
    for (int i = 0; i < 2000; ++i) {
        Quaternion q = rng.rotationUniform();
        // Every tenth case pitched straight up or down, where yaw and roll share an axis.
        if (i % 10 == 0)
            q = Quaternion::Euler(i % 20 == 0 ? 90.0f : -90.0f, rng.Range(0.f, 360.f), rng.Range(0.f, 360.f));
        // The rotation is compared after the round trip, not the angles, because in gimbal lock
        // many yaw and roll pairs describe the same rotation and the ones put in need not come
        // back.
        const Vector3 e = q.eulerAngles();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Pitch reads back within [-90, 90].
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f) << e.ToString();
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "case " << i;
    }
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    // Equal parts down and forward give a pitch of 45, positive because positive pitch is nose
    // down.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({5, 0, 5}), Quaternion::Euler(0, 45, 0)));
    // Up given as right: rolled so that local up points right.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90)));
    // Straight up or down, the default up gives no roll reference: a plain pitch.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::up() * 4.0f), Quaternion::Euler(-90, 0, 0)));
    // A zero vector has no direction to look in, so it gives no rotation.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));

    Rng rng(5);
    for (int i = 0; i < 200; ++i) {
        const Vector3 f = rng.insideUnitSphere() * 10.0f;
        const Vector3 up = rng.onUnitSphere();
        // Skips directions too short to trust and hints within 1 degree of parallel, where the
        // cross product below nears zero and the roll is poorly defined.
        if (f.magnitude() < 0.01f || Vector3::Angle(f, up) < 1.0f || Vector3::Angle(f, up) > 179.0f) continue;
        const Quaternion q = Quaternion::LookRotation(f, up);
        EXPECT_EQ(q * Vector3::forward(), f.normalized());
        // Local up lies in the plane of forward and the hint, on the hint's side.
        const Vector3 localUp = q * Vector3::up();
        // The cross product is the normal of the plane through forward and the hint, so a zero dot
        // puts local up in that plane. The next check picks the right one of the two directions
        // left there.
        EXPECT_NEAR(Vector3::Dot(localUp, Vector3::Cross(f.normalized(), up).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(localUp, up), 0.0f);
    }
}

TEST(Quaternion, AngleBetweenOrientations) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // 270 one way is 90 the other, and the angle reported is the smaller.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(180, 0, 0)), 180.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    // Unit to float precision, yet its dot with itself rounds above 1: still 0, not NaN.
    const Quaternion r{0.134093776f, 0.504867733f, -0.405320466f, -0.750228524f};
    // Guards the case itself: if the dot did not round above 1, the check below would pass without
    // testing the clamp that keeps acos from returning NaN.
    ASSERT_GT(Quaternion::Dot(r, r), 1.0f);
    EXPECT_EQ(Quaternion::Angle(r, r), 0.0f);
    // q and -q are the same orientation.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    // Equality also treats both signs as the same orientation.
    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(q == Quaternion::identity());
}

TEST(Quaternion, RotateTowardsLimitsTheStepAndLandsExactly) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    // Shortest way round: to 270 goes through 315.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, Quaternion::Euler(0, 270, 0), 45),
                             Quaternion::Euler(0, -45, 0)));

    const Quaternion target = Quaternion::Euler(40, -120, 75);
    Quaternion q = Quaternion::Euler(-10, 30, 0);
    float last = Quaternion::Angle(q, target);
    int steps = 0;
    // Ends only when the angle is exactly 0, so the last step has to land on the target and not
    // merely near it. Two orientations are at most 180 degrees apart, which takes 26 steps of 7,
    // so the cap of 100 only stops a loop that fails to arrive.
    while (Quaternion::Angle(q, target) > 0.0f && steps < 100) {
        q = Quaternion::RotateTowards(q, target, 7.0f);
        const float now = Quaternion::Angle(q, target);
        EXPECT_LE(now, last);
        // Each step closes 7 degrees, or whatever is left on the last one. This needs the distance
        // from before the step, so last is updated only afterwards.
        EXPECT_NEAR(last - now, plat::Mathf::Min(7.0f, last), 0.1f);
        last = now;
        ++steps;
    }
    EXPECT_TRUE(SameRotation(q, target));
    EXPECT_LT(steps, 100);
}

TEST(Quaternion, FromToRotationInverseAndAngleAxis) {
    const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                                {{1, 2, 3}, {-4, 0.5f, 2}},
                                {Vector3::forward(), Vector3::back()},  // opposite: any half turn
                                {Vector3::left(), Vector3::right() * 2.0f},
                                {Vector3::up(), Vector3::up() * 3.0f}};
    for (const auto& p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        // Only the direction reached is checked. Lengths play no part, and for opposite vectors
        // any axis at right angles to them will do, so the rotation itself is not fixed.
        EXPECT_EQ(q * p[0].normalized(), p[1].normalized()) << p[0].ToString() << " -> " << p[1].ToString();
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));

    const Quaternion q = Quaternion::Euler(25, -70, 140);
    const Vector3 v{3, -1, 2};
    // Turning forth and back gives the vector again, which holds for unit quaternions.
    EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, {1, 2, 3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    // The axis was passed in with length √14 and reads back at unit length.
    EXPECT_EQ(axis, (Vector3{1, 2, 3}.normalized()));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No rotation has no axis of its own, but callers still get one of unit length rather than
    // zero or NaN.
    EXPECT_EQ(axis.magnitude(), 1.0f);
}

TEST(Quaternion, SlerpAndLerpTakeTheShortWayAndClamp) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Unclamped, t = 2 carries on at the same rate to twice the angle, 180, where the clamped call
    // above stops at 90.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // 270 is reached the short way, through -90, so halfway is -45 and not 135.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    const Quaternion n = Quaternion::Lerp(a, b, 0.3f);
    // A plain mix of components would shorten the quaternion: a and b have a dot of about 0.707,
    // so at 0.3 the squared length would be about 0.88. The result must therefore be normalized.
    EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
}

TEST(Quaternion, NormalizeAndRotateMatchTheMatrix) {
    const Quaternion q = Quaternion::Normalize({1, 2, 3, 4});
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Four zeros cannot be scaled to unit length, so identity is returned.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity()));
    const Vector3 v{0.3f, -2, 5};
    // The same rotation applied through the quaternion and through its matrix must agree, or
    // transforms would depend on the path taken.
    EXPECT_EQ(q * v, plat::Matrix4x4::Rotate(q).MultiplyVector(v));
}

}  // namespace
