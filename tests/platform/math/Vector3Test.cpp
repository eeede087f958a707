/*
 * Pins Vector3, and briefly Vector2, on the left-handed axes, on degenerate input such as zero or
 * opposite vectors, and on the limits of the stepping functions. Most expected values are small
 * cases worked by hand and compared with the vectors' approximate equality. Where an exact zero
 * matters, the tests compare a component or a squared length instead. SmoothDamp updates a
 * velocity owned by the caller, so its checks run in sequence and reset that velocity between
 * phases.
 */
#include <stdexcept>

#include "MathTestUtil.h"

using plat::Vector3;
namespace Mathf = plat::Mathf;

namespace {

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // Swapping the operands flips the sign, so the order of arguments decides which way a normal
    // points.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3, EqualityIsApproximateAndIndexingIsChecked) {
    const Vector3 a{1, 2, 3};
    // A difference of 1e-6 counts as equal and one of 1e-4 does not, so comparisons of vectors in
    // these tests carry that slack.
    EXPECT_TRUE(a == (Vector3{1, 2, 3.000001f}));
    EXPECT_TRUE(a != (Vector3{1, 2, 3.0001f}));
    Vector3 b = a;
    b[2] = 7;
    EXPECT_EQ(b.z, 7.0f);
    EXPECT_EQ(a[1], 2.0f);
    EXPECT_THROW(a[3], std::out_of_range);
    EXPECT_EQ((Vector3{1, 2.5f, -3}).ToString(), "(1.00, 2.50, -3.00)");
}

TEST(Vector3, NormalizeLeavesTinyVectorsAtZero) {
    EXPECT_EQ((Vector3{0, 3, 4}).normalized(), (Vector3{0, 0.6f, 0.8f}));
    // A vector this short has no dependable direction, so normalizing gives zero and not a unit
    // vector.
    Vector3 tiny{1e-6f, 0, 0};
    tiny.Normalize();
    // Reads the component itself, since vector equality would accept 1e-6 as zero.
    EXPECT_EQ(tiny.x, 0.0f);
    EXPECT_EQ(Vector3::zero().normalized().sqrMagnitude(), 0.0f);
}

TEST(Vector3, Angles) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), {1, 0, 1}), 45.0f, 1e-4f);
    // An angle to a zero vector is undefined; 0 is returned instead of a NaN from dividing by the
    // length.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Rounding must not push the cosine past 1 and give NaN.
    const Vector3 v{0.928701878f, 0.199284077f, -0.164939851f};
    EXPECT_EQ(Vector3::Angle(v, v * 1.15256548f), 0.0f);
    // A right turn about up is positive, as for yaw.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    // Seen from below, the same turn goes the other way, so flipping the axis flips the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
}

TEST(Vector3, ProjectReflectClampScale) {
    // The axis need not be a unit vector: the dot is 8 and the squared length 4, so the result is
    // twice (0, 2, 0).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), (Vector3{3, 0, 5}));
    // The dot with the normal is -1, and taking away twice that part turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), (Vector3{0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), (Vector3{0, 1, 0}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), (Vector3{4, 5, 6}));
}

TEST(Vector3, LerpAndMoveTowardsNeverPassTheTarget) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{2.5f, 0, 0}));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), (Vector3{20, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 3), (Vector3{3, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, b, 3), b);
    // With no distance left there is no direction to divide out, so the target is returned.
    EXPECT_EQ(Vector3::MoveTowards(b, b, 3), b);
    // A negative step moves away from the target.
    EXPECT_EQ(Vector3::MoveTowards(a, b, -1), (Vector3{-1, 0, 0}));
}

TEST(Vector3, RotateTowardsTurnsAndResizesByLimitedSteps) {
    const float quarter = Mathf::PI / 2;
    // Half of a quarter turn with no change of length allowed: 45 degrees, still of length 1.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), quarter / 2, 0),
              (Vector3{0.70710678f, 0, 0.70710678f}));
    // The turn limit is ample but the length may change by only 2, so it grows from 1 to 3 and not
    // to 10.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 10.0f, Mathf::PI, 2),
              (Vector3{3, 0, 0}));
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, 10, 10),
              Vector3::right() * 2.0f);
    // Opposite directions still turn, by the step, at right angles on the way.
    for (Vector3 from : {Vector3::forward(), Vector3::right() * 2.0f}) {
        const Vector3 half = Vector3::RotateTowards(from, -from, quarter, 0);
        EXPECT_NEAR(half.magnitude(), from.magnitude(), 1e-5f) << from.ToString();
        EXPECT_NEAR(Vector3::Angle(half, from), 90.0f, 1e-3f) << from.ToString();
    }
    // From zero it can only grow toward the target.
    EXPECT_EQ(Vector3::RotateTowards(Vector3::zero(), Vector3::up() * 5.0f, 1, 2), (Vector3{0, 2, 0}));
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
    const Vector3 s = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    // Length and direction blend separately: halfway from 1 to 3 is 2, and halfway through the
    // quarter turn is 45 degrees.
    EXPECT_NEAR(s.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(s, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::forward(), Vector3::right(), 3.0f), Vector3::right());
    // Zero has no direction to turn from, so the blend is a straight line to half the target.
    EXPECT_EQ(Vector3::Slerp(Vector3::zero(), Vector3::right(), 0.5f), (Vector3{0.5f, 0, 0}));
}

TEST(Vector3, SmoothDampSettlesWithoutOvershoot) {
    const Vector3 target{10, -4, 2};
    Vector3 pos{0, 0, 0};
    Vector3 vel{};
    const Vector3 start = pos;
    for (int i = 0; i < 300; ++i) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.5f, Mathf::Infinity, 1.0f / 60);
        // Measures progress along the line from start to target. Its dot with the whole way may
        // reach the squared distance, 100 + 16 + 4 = 120, but go no further.
        EXPECT_LE(Vector3::Dot(pos - start, target - start), (target - start).sqrMagnitude() + 1e-3f);
    }
    EXPECT_LT(Vector3::Distance(pos, target), 0.01f);

    // A speed limit holds the approach back.
    pos = Vector3::zero();
    // The velocity left from the first run would otherwise carry over into this one.
    vel = Vector3::zero();
    for (int i = 0; i < 60; ++i) {
        pos = Vector3::SmoothDamp(pos, Vector3::forward() * 100.0f, vel, 0.1f, 5.0f, 1.0f / 60);
        EXPECT_LE(vel.magnitude(), 5.0f * 1.01f);
    }
    // 60 steps make 1 s, so a limit of 5 allows 5 at most, less a little for speeding up from
    // rest.
    EXPECT_GT(pos.z, 4.0f);
    EXPECT_LT(pos.z, 5.0f);

    // A large incoming velocity that would carry past the target stops on it.
    vel = Vector3::right() * 100.0f;
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), Vector3::right(), vel, 0.3f, Mathf::Infinity, 0.1f),
              Vector3::right());
    // The velocity has to be cleared as well, or the next call would push past the target again.
    EXPECT_EQ(vel, Vector3::zero());

    // No time passed: nothing moves.
    Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), target, v, 0.3f, 10, 0), Vector3::zero());
    // The velocity stays as it was too, so a paused frame does not lose the motion.
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
}

TEST(Vector2, BasicsMatchVector3) {
    using plat::Vector2;
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    // A turn from right to up, counterclockwise with y up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::ClampMagnitude({3, 4}, 1), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), (Vector2{0, 4}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 1.5f), (Vector2{2, 4}));
    EXPECT_EQ((Vector2{3, 4}).magnitude(), 5.0f);
    EXPECT_EQ((Vector2{1e-6f, 0}).normalized(), Vector2::zero());
    EXPECT_TRUE((Vector2{1, 1}) == (Vector2{1, 1.000001f}));
    // Two components, so index 2 is the first one out of range.
    EXPECT_THROW((Vector2{}[2]), std::out_of_range);
}

}  // namespace
