/*
 * Checks the range limits, evenness and repeatability of the random generator. Rng instances carry
 * their own seed and state, while Random draws from one shared sequence that InitState restarts.
 * Seeds are fixed, so the statistical checks give the same outcome on each run, and their
 * tolerances leave several standard deviations of room.
 */
#include <array>
#include <climits>

#include "MathTestUtil.h"

using plat::Quaternion;
using plat::Random;
using plat::Rng;
using plat::Vector2;
using plat::Vector3;

namespace {

TEST(Rng, IntegerRangeExcludesTheTop) {
    Rng rng(1);
    std::array<int, 7> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.Range(-2, 5);
        // These must stop the test on failure, because v + 2 is used below as an unchecked index
        // into seven counters.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 5);
        ++seen[v + 2];
    }
    // Every value in the range is drawn, roughly equally often.
    for (int count : seen) EXPECT_NEAR(count, 20000 / 7, 300);
    EXPECT_EQ(rng.Range(3, 3), 3);
    // An empty or reversed integer range returns its first bound; a range of width one has only
    // that value to give.
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.Range(7, 8), 7);
    // The width of this range, 2³² - 1, does not fit an int, so working it out in int would
    // overflow.
    for (int i = 0; i < 100; ++i) EXPECT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Rng, FloatRangeStaysWithinBothEnds) {
    Rng rng(2);
    // The lowest starts at the top and the highest at the bottom, so the first draw replaces both.
    float lo = 1, hi = 0, sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        const float r = rng.Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        const float s = rng.Range(5.0f, -5.0f);  // reversed bounds still stay between them
        ASSERT_GE(s, -5.0f);
        ASSERT_LE(s, 5.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // The mean of 20000 even draws strays by about 0.002, so 0.01 still catches a real bias.
    EXPECT_NEAR(sum / 20000, 0.5f, 0.01f);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(Rng, PointsAndRotations) {
    Rng rng(3);
    Vector3 onSum, inSum, fwdSum;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 on = rng.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        const Vector3 in = rng.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        const Vector2 c = rng.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        const Quaternion q = rng.rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        onSum += on;
        inSum += in;
        // Turning one fixed direction by each rotation shows whether the rotations favour some
        // direction.
        fwdSum += q * Vector3::forward();
    }
    // No preferred direction.
    EXPECT_LT((onSum / 20000).magnitude(), 0.03f);
    // The average of 20000 random unit vectors is typically about 0.007 long, so 0.03 leaves
    // roughly four times that.
    EXPECT_LT((inSum / 20000).magnitude(), 0.03f);
    EXPECT_LT((fwdSum / 20000).magnitude(), 0.03f);
}

TEST(Rng, SameSeedSameSequence) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        // The compound assignment always evaluates its right side, so c keeps drawing in step with
        // a and b after a difference is found.
        differs |= x != c.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, InitStateRestartsTheSharedSequence) {
    Random::InitState(9);
    // Elements of a braced list are evaluated from left to right, which fixes the order of these
    // draws. The replay below must repeat the same calls in the same order, since each draw moves
    // the shared sequence on.
    const float first[] = {Random::value(), Random::Range(0.0f, 10.0f),
                           static_cast<float>(Random::Range(0, 100))};
    const Vector3 p = Random::insideUnitSphere();
    Random::InitState(9);
    EXPECT_EQ(Random::value(), first[0]);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), first[1]);
    EXPECT_EQ(static_cast<float>(Random::Range(0, 100)), first[2]);
    EXPECT_EQ(Random::insideUnitSphere(), p);
    // The facade is the same generator an instance with that seed would be.
    Rng same(9);
    EXPECT_EQ(same.value(), first[0]);
}

}  // namespace
