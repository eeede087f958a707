/*
 * Feeds NaN and infinity into bodies, transforms, shapes and queries, and checks that each is
 * refused with a logged error while the simulation keeps its last sound state. This matters
 * because one NaN spreads through whatever is calculated from it. The tests clear the captured log
 * before counting where earlier steps could have added to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/PhysicsFixture.h"

using namespace phystest;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PhysicsTest, NonFiniteVelocitiesAndForcesAreRefusedWithAnError) {
    GameObject* go = Make("ship", {0, 0, 0});
    Sphere(go, 1);
    Rigidbody* rb = Body(go, {1, 0, 0});
    Steps(1);

    // The text in what must also appear in the logged error, so the message names the refused
    // quantity.
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"velocity", [&] { EXPECT_FALSE(rb->set_velocity({kNaN, 0, 0})); }},
        {"angular velocity", [&] { EXPECT_FALSE(rb->set_angularVelocity({0, kInf, 0})); }},
        {"force", [&] { rb->AddForce({0, 0, kNaN}, ForceMode::Impulse); }},
        {"torque", [&] { rb->AddRelativeTorque({kInf, 0, 0}, ForceMode::VelocityChange); }},
        {"force or position", [&] { rb->AddForceAtPosition({0, 1, 0}, {kNaN, 0, 0}); }},
        {"position", [&] { rb->MovePosition({0, kNaN, 0}); }},
        {"mass", [&] { EXPECT_FALSE(rb->set_mass(kNaN)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.act();
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.what));
    }
    Steps(5);
    EXPECT_EQ(rb->velocity(), (Vector3{1, 0, 0}));
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    // One step before the refused calls and five after, at 1 unit/s: 6 * 0.02 = 0.12. Neither a
    // refused call nor its error may have cost any motion.
    EXPECT_NEAR(go->transform()->position().x, 0.12f, 1e-4);
    EXPECT_EQ(rb->mass(), 1);
}

TEST_F(PhysicsTest, NonFiniteTransformsNeverReachTheSimulation) {
    GameObject* go = Make("ship", {0, 0, 0});
    Sphere(go, 1);
    Rigidbody* rb = Body(go, {1, 0, 0});
    GameObject* rock = Make("rock", {0, 0, 10});
    auto* rockCollider = Sphere(rock, 1);
    Steps(1);

    // The transforms accept these values; it is the next step, when it takes poses over from them,
    // that refuses.
    go->transform()->set_position({kNaN, 0, 0});
    rock->transform()->set_position({0, kInf, 0});
    log.Clear();
    Steps(1);
    EXPECT_EQ(log.Count("refused non-finite pose"), 2);
    // The body kept its pose and went on; the step put a sound pose back on the transform.
    EXPECT_TRUE(Finite(rb->position()));
    // Two steps at 1 unit/s, counted from the pose the body had before the bad one.
    EXPECT_NEAR(go->transform()->position().x, 0.04f, 1e-4);
    // The rock stays where the simulation last had it.
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 0, 5}, Vector3{0, 0, 1}));
    EXPECT_TRUE(Finite(Physics::OverlapSphere({0, 0, 10}, 1)[0]->bounds().extents));
    (void)rockCollider;

    // Shapes refuse bad sizes the same way.
    log.Clear();
    EXPECT_FALSE(rockCollider->set_radius(kNaN));
    EXPECT_FALSE(rock->AddComponent<BoxCollider>()->set_size({1, kInf, 1}));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
    // A refused size leaves the old one in place.
    EXPECT_EQ(rockCollider->radius(), 1);
}

// The rock lies on the path of these queries, so an empty result comes from the refusal. Each of
// the five logs it once.
TEST_F(PhysicsTest, NonFiniteQueriesFindNothingAndSayWhy) {
    Sphere(Make("rock", {0, 0, 10}), 1);
    std::array<RaycastHit, 4> hits;
    std::array<Collider*, 4> found{};
    EXPECT_FALSE(Physics::Raycast(Vector3{kNaN, 0, 0}, Vector3{0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, kNaN));
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3{0, 0, 0}, kInf, Vector3{0, 0, 1}, hits), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, kNaN}, 1, found), 0);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, kNaN));
    EXPECT_EQ(log.Count("refused non-finite input"), 5);
    // An endless ray is fine.
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, kInf));
}

}  // namespace
