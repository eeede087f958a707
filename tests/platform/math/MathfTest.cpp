/*
 * Pins the scalar helpers in Mathf: angle wrapping, stepping, interpolation, rounding, comparison
 * and damping. Most checks are single calls with hand-worked results, chosen at the edges where
 * wrapping, clamping or overflow sets in. SmoothDamp is the exception, since it keeps its velocity
 * in a variable of the caller, so its test runs loops that feed position and velocity back in.
 */
#include <climits>
#include <limits>

#include "MathTestUtil.h"

namespace Mathf = plat::Mathf;

namespace {

// The result lies above -180 and up to 180 inclusive, so a half turn reads +180 from either side.
// From 10 to 350 the raw difference of 340 loses a full turn and becomes -20.
TEST(Mathf, DeltaAngleIsShortestInHalfOpenRange) {
    struct Case {
        float from, to, delta;
    };
    const Case cases[] = {{0, 180, 180}, {0, -180, 180}, {10, 350, -20}, {350, 10, 20},
                          {0, 540, 180}, {0, -190, 170}, {1080, 0, 0},   {-45, 45, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(370, 360), 10, 1e-4f);
    // Negative input wraps upward into the range, where fmod would keep the sign and give -10.
    EXPECT_NEAR(Mathf::Repeat(-10, 360), 350, 1e-4f);
    EXPECT_EQ(Mathf::Repeat(720, 360), 0.0f);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);  // no length: 0 rather than NaN
    EXPECT_EQ(Mathf::PingPong(0, 3), 0.0f);
    EXPECT_EQ(Mathf::PingPong(3, 3), 3.0f);
    // The wave repeats every 6, twice the length: 4 is 1 past the peak, so it comes back to 2. An
    // input of -1 counts as 5, which is 1 before the end of the wave and gives 1.
    EXPECT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_EQ(Mathf::PingPong(6, 3), 0.0f);
    EXPECT_EQ(Mathf::PingPong(-1, 3), 1.0f);
}

TEST(Mathf, MoveTowardsAndAngles) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, -3), -3.0f);  // a negative step backs away
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
    // The step of 30 exceeds the 20 degrees left, so the target comes back as passed, 10 and not
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
    // The result is not wrapped: 350 plus half of 20 is 360, not 0. In the next line t is clamped
    // to 1, giving 10 - 20 = -10.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10, 1e-4f);
}

TEST(Mathf, LerpClampInverseLerpSmoothStep) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // An empty interval would be 0 / 0; it gives 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // With t = 0.25 the curve 3t² - 2t³ is 0.1875 - 0.03125 = 0.15625, which a float holds
    // exactly, so no tolerance is needed.
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 7), 1.0f);
}

TEST(Mathf, RoundingHalvesToEvenAndConversionsSaturate) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Casting an out-of-range float or a NaN to int is undefined in C++, so the conversions clamp
    // to the int limits and turn NaN into 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, SignApproximatelyFinite) {
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2), -1.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    // The positive counterpart of INT_MIN does not fit an int, so the result saturates.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Closeness to zero is strict: even 1e-30 counts as different from 0.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
    EXPECT_TRUE(Mathf::IsFinite(plat::Vector3{1, 2, 3}));
    EXPECT_FALSE(Mathf::IsFinite(plat::Vector3{1, std::numeric_limits<float>::quiet_NaN(), 3}));
    EXPECT_FALSE(Mathf::IsFinite(plat::Vector3::positiveInfinity()));
}

TEST(Mathf, SmoothDamp) {
    // Converges from below and never passes the target.
    float x = 0, v = 0;
    // 300 steps of 1/60 s make 5 s, ten times the smoothing time, enough to settle within 0.01.
    for (int i = 0; i < 300; ++i) {
        const float prev = x;
        x = Mathf::SmoothDamp(x, 10, v, 0.5f, Mathf::Infinity, 1.0f / 60);
        EXPECT_GE(x, prev);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);

    // Speed limit: about maxSpeed per second, the velocity never above it.
    x = 0;
    v = 0;
    for (int i = 0; i < 120; ++i) {
        x = Mathf::SmoothDamp(x, 100, v, 0.1f, 5, 1.0f / 60);
        EXPECT_LE(v, 5.0f * 1.01f);
    }
    // 120 steps make 2 s, so a limit of 5 per second allows 10 at most, and speeding up from rest
    // costs a little of that.
    EXPECT_GT(x, 9.0f);
    EXPECT_LT(x, 10.0f);

    // A large incoming velocity that would carry past the target stops on it.
    v = 100;
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, v, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(v, 0.0f);

    // No time passed: no movement and no division by zero.
    v = 2;
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, v, 0.3f, Mathf::Infinity, 0), 3.0f);
    // Already on the target with no time passed, a velocity taken as distance over time would be 0
    // / 0.
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, v, 0.3f, Mathf::Infinity, 0), 10.0f);
    EXPECT_EQ(v, 2.0f);
}

}  // namespace
