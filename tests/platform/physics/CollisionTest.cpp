/*
 * Runs small scenes through the physics simulation and checks contacts, layers, kinematic bodies,
 * forces and what happens when a body is switched off. The fixture's helpers build objects with
 * colliders and bodies, Steps advances the simulation, and the results are read from Recorder
 * components or from bodies and transforms. A Recorder has to be attached before the steps whose
 * messages it should count. A step is 0.02 s, so a body at 10 units/s travels 0.2 units per step,
 * and the step counts are chosen from such distances.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

using namespace phystest;

namespace {

// The wall's near face is at z = -0.5 and the ball's radius is 0.5, so they touch when the ball's
// centre reaches -1. That is 4 units or 20 steps from the start, and the other 20 steps leave time
// to bounce off and raise the exit.
TEST_F(PhysicsTest, BodyFlyingIntoAStaticBoxRaisesEnterOnBothWithImpulse) {
    GameObject* wall = Make("wall", {0, 0, 0});
    Box(wall, {4, 4, 1});
    auto* wallLog = wall->AddComponent<Recorder>();
    GameObject* ball = Make("ball", {0, 0, -5});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball, {0, 0, 10});
    auto* ballLog = ball->AddComponent<Recorder>();

    Steps(40);
    ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
    ASSERT_EQ(wallLog->Count("CollisionEnter"), 1);
    const auto& b = *ballLog->First("CollisionEnter");
    const auto& w = *wallLog->First("CollisionEnter");
    EXPECT_EQ(b.other, "wall");
    EXPECT_EQ(w.other, "ball");
    EXPECT_FALSE(b.otherHasBody);
    EXPECT_TRUE(w.otherHasBody);
    // Seen from each side: the other's velocity minus its own, before the hit.
    EXPECT_EQ(b.relativeVelocity, (Vector3{0, 0, -10}));
    EXPECT_EQ(w.relativeVelocity, (Vector3{0, 0, 10}));
    // The ball is pushed back, the wall forward, by the same amount.
    EXPECT_LT(b.impulse.z, -1.0f);
    EXPECT_EQ(w.impulse, -1.0f * b.impulse);
    ASSERT_FALSE(b.contacts.empty());
    // Each normal points towards the object that receives the message, so the two sides get
    // opposite ones.
    EXPECT_EQ(b.contacts[0].normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(w.contacts[0].normal, (Vector3{0, 0, 1}));
    // Midway between the surfaces, which overlap by up to one step of travel when found.
    EXPECT_NEAR(b.contacts[0].point.z, -0.4f, 0.1f);
    EXPECT_EQ(b.contacts[0].thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(b.contacts[0].otherCollider, wall->GetComponent<Collider>());
    // It bounced off and the contact ended.
    EXPECT_LT(rb->velocity().z, 0);
    EXPECT_LT(ball->transform()->position().z, -0.5f);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 1);
    EXPECT_EQ(wallLog->Count("CollisionExit"), 1);
}

// The collider sits on the child and the body on the parent. One contact must be reported once to
// each of the two objects.
TEST_F(PhysicsTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    Box(Make("wall", {0, 0, 0}), {4, 4, 1});
    GameObject* ship = Make("ship", {0, 0, -5});
    Body(ship, {0, 0, 10});
    auto* shipLog = ship->AddComponent<Recorder>();
    GameObject* hull = Make("hull", {0, 0, -5});
    hull->transform()->SetParent(ship->transform());
    Sphere(hull, 0.5f);
    auto* hullLog = hull->AddComponent<Recorder>();
    EXPECT_EQ(hull->GetComponent<Collider>()->attachedRigidbody(), ship->GetComponent<Rigidbody>());

    Steps(30);
    EXPECT_EQ(shipLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(hullLog->Count("CollisionEnter"), 1);
    // The child moved with the body.
    EXPECT_EQ(hull->transform()->position(), ship->transform()->position());
}

TEST_F(PhysicsTest, ChildrenOfOneBodyCollideByTheirOwnLayers) {
    // The shield around the hull lets ships through; only the hull meets the other ship.
    GameObject* other = Make("other", {0, 0, 0}, "Enemies");
    Box(other, {4, 4, 1});
    GameObject* ship = Make("ship", {0, 0, -6}, "Enemies");
    Sphere(ship, 0.5f);
    Body(ship, {0, 0, 10});
    auto* log = ship->AddComponent<Recorder>();
    GameObject* shield = Make("shield", {0, 0, -6}, "EnemyShield");
    shield->transform()->SetParent(ship->transform());
    // With radius 3 the shield would touch the box when the ship is at z = -3.5, well before the
    // hull does at -1.
    Sphere(shield, 3);

    Steps(40);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    const auto& e = *log->First("CollisionEnter");
    ASSERT_FALSE(e.contacts.empty());
    // Shield and hull belong to the same body, so only the collider in the contact tells which of
    // them was hit.
    EXPECT_EQ(e.contacts[0].thisCollider, ship->GetComponent<Collider>());
    // The hull reached the box before bouncing back.
    EXPECT_NEAR(e.contacts[0].point.z, -0.4f, 0.1f);
}

struct MatrixCase {
    const char* mover;
    const char* wall;
    bool collides;
};

// The ball needs 10 steps to reach the wall. In 30 steps an unhindered ball ends up near z = 3,
// while one that collides has bounced and is still below 0. The message count and the position are
// checked separately, since a pair could be reported without being stopped, or the reverse.
TEST_F(PhysicsTest, TheLayerMatrixDecidesWhichPairsCollide) {
    const MatrixCase cases[] = {
        {"Player", "Enemies", true},
        {"Enemies", "BigMass", true},
        {"PlayerProjectiles", "Enemies", true},
        {"PlayerProjectiles", "Player", false},
        {"EnemyProjectiles", "Enemies", true},
        {"PlayerProjectiles", "EnemyShield", true},
        {"EnemyProjectiles", "EnemyShield", false},
        {"PlayerProjectiles", "EnemyProjectiles", false},
        {"Ghost", "Enemies", false},
        {"Player", "Reticle", false},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(std::string(c.mover) + " into " + c.wall);
        GameObject* wall = Make("wall", {0, 0, 0}, c.wall);
        Box(wall, {4, 4, 1});
        GameObject* ball = Make("ball", {0, 0, -3}, c.mover);
        Sphere(ball, 0.5f);
        Body(ball, {0, 0, 10});
        auto* log = ball->AddComponent<Recorder>();
        Steps(30);
        EXPECT_EQ(log->Count("CollisionEnter"), c.collides ? 1 : 0);
        EXPECT_EQ(ball->transform()->position().z < 0, c.collides);
        // Removed at once, so the next case does not meet a leftover wall at the origin.
        DestroyImmediate(wall);
        DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, IgnoringALayerPairLetsBodiesPassAndChangingLayerTakesEffect) {
    Box(Make("wall", {0, 0, 0}, "Enemies"), {4, 4, 1});
    GameObject* ball = Make("ball", {0, 0, -3}, "Player");
    Sphere(ball, 0.5f);
    Body(ball, {0, 0, 10});
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Enemies"));
    // Asked with the layers the other way round: the setting belongs to the pair, not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Enemies"), LayerMask::NameToLayer("Player")));
    Steps(30);
    EXPECT_GT(ball->transform()->position().z, 1);

    // Back the other way as a dead ship: ghosts hit nothing either.
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Enemies"), false);
    ball->set_layer(LayerMask::NameToLayer("Ghost"));
    ball->GetComponent<Rigidbody>()->set_velocity({0, 0, -10});
    Steps(30);
    EXPECT_LT(ball->transform()->position().z, -1);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    GameObject* mover = Make("mover", {0, 0, 0});
    Box(mover, {2, 2, 2});
    Rigidbody* kin = Body(mover, {}, true);
    // Lets the simulation take in the body at the origin first, so that the jump below is a real
    // change of place.
    Steps(1);
    mover->transform()->set_position({10, 0, 0});
    Steps(1);
    EXPECT_EQ(kin->position(), (Vector3{10, 0, 0}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{10, 0, -10}, Vector3{0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.get(), kin);
    // Nothing may be left behind where the body used to be.
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, -10}, Vector3{0, 0, 1}));

    // Swept with MovePosition into a resting ball, it shoves the ball along.
    GameObject* ball = Make("ball", {10, 0, 3});
    Sphere(ball, 0.5f);
    Rigidbody* rb = Body(ball);
    for (int i = 1; i <= 20; ++i) {
        // Moves 0.25 per step, which is 12.5 units/s. The box reaches 1 unit ahead of its centre,
        // so it meets the ball's near side at z = 2.5 on about the sixth step. It ends with its
        // front at 6, and the ball has to be beyond that.
        kin->MovePosition({10, 0, 0.25f * float(i)});
        Steps(1);
    }
    EXPECT_EQ(mover->transform()->position(), (Vector3{10, 0, 5}));
    EXPECT_GT(rb->velocity().z, 5);
    EXPECT_GT(ball->transform()->position().z, 6);
}

TEST_F(PhysicsTest, ForcesAndVelocitiesMoveTheTransform) {
    GameObject* go = Make("ship", {0, 0, 0});
    Sphere(go, 1);
    Rigidbody* rb = Body(go);
    rb->set_mass(2);
    go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // nose along +x
    // The rotation set on the transform counts at once, with no step in between: local +z now
    // points along +x. The impulse of 4 on a mass of 2 gives the 2 units/s.
    rb->AddRelativeForce({0, 0, 4}, ForceMode::Impulse);  // 2 units/s forward
    EXPECT_EQ(rb->velocity(), (Vector3{2, 0, 0}));
    Steps(50);  // one second
    EXPECT_NEAR(go->transform()->position().x, 2, 1e-3);

    rb->set_velocity({});
    // VelocityChange leaves mass and inertia out, so the value arrives unchanged as 3 rad/s.
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->angularVelocity(), (Vector3{0, 3, 0}));
    // Drag would slow the turn and leave it short of the expected angle.
    rb->set_angularDrag(0);
    Steps(25);  // half a second at 3 rad/s: 86 degrees further right
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90 + 1.5f * Mathf::Rad2Deg, 0.5f);

    // A push off the centre turns it as well: up from the centre, forward, noses it down (+x).
    rb->set_angularVelocity({});
    // The offset (0, 1, 0) crossed with the push (0, 0, 1) gives a torque along +x. The linear
    // part is the same as for a push at the centre: 1 / 2 = 0.5.
    rb->AddForceAtPosition({0, 0, 1}, go->transform()->position() + Vector3{0, 1, 0}, ForceMode::Impulse);
    EXPECT_GT(rb->angularVelocity().x, 0.1f);
    EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-5);
    // A steady force: 2 for 1 s on a mass of 2 adds 1 unit/s.
    rb->set_velocity({});
    for (int i = 0; i < 50; ++i) {
        // A force of the default mode lasts for one step, so it has to be added again before each.
        // One step adds 2 / 2 * 0.02 = 0.02 units/s, and 50 of them add 1.
        rb->AddForce({0, 2, 0});
        Steps(1);
    }
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4);

    // Gravity for bodies that use it.
    rb->set_velocity({});
    rb->set_angularVelocity({});
    rb->set_useGravity(true);
    Physics::set_gravity({0, -10, 0});
    Steps(50);
    // Mass plays no part: 10 units/s² for one second gives 10, though the body's mass is 2.
    EXPECT_NEAR(rb->velocity().y, -10, 1e-3);
}

}  // namespace

namespace {

// They start 6 units apart and close in at 10 units/s, so they meet within 30 steps. Unlike the
// wall tests, both sides have a body, and a sees b's -5 minus its own 5, which is -10.
TEST_F(PhysicsTest, TwoBodiesMeetingBothHearEachOther) {
    GameObject* a = Make("a", {0, 0, -3}, "Player");
    Sphere(a, 0.5f);
    Body(a, {0, 0, 5});
    auto* la = a->AddComponent<Recorder>();
    GameObject* b = Make("b", {0, 0, 3}, "Enemies");
    b->AddComponent<BoxCollider>();
    Body(b, {0, 0, -5});
    auto* lb = b->AddComponent<Recorder>();
    Steps(60);
    ASSERT_EQ(la->Count("CollisionEnter"), 1);
    ASSERT_EQ(lb->Count("CollisionEnter"), 1);
    EXPECT_TRUE(la->First("CollisionEnter")->otherHasBody);
    EXPECT_EQ(la->First("CollisionEnter")->relativeVelocity, (Vector3{0, 0, -10}));
    // Equal masses swap speeds, more or less.
    EXPECT_LT(a->GetComponent<Rigidbody>()->velocity().z, 0);
    EXPECT_GT(b->GetComponent<Rigidbody>()->velocity().z, 0);
}

TEST_F(PhysicsTest, ABodyThatGoesLeavesItsCollidersBehindAsStaticOnes) {
    GameObject* ship = Make("ship", {0, 0, 10});
    Rigidbody* rb = Body(ship, {0, 0, 1});
    auto* hull = Sphere(ship, 1);
    Steps(10);
    EXPECT_EQ(hull->attachedRigidbody(), rb);
    // Switching the body off releases its colliders immediately, without waiting for a step.
    rb->set_enabled(false);
    EXPECT_EQ(hull->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    // After 10 steps at 1 unit/s the centre is at 10.2, and the sphere's near side is 1 unit
    // closer.
    EXPECT_NEAR(hit.distance, 9.2f, 1e-3);
    Steps(10);  // nothing moves it now
    EXPECT_NEAR(ship->transform()->position().z, 10.2f, 1e-4);
    rb->set_enabled(true);  // and it carries on where it was
    Steps(10);
    // The velocity of 1 survived the pause: it is not set again, yet the ship gains another 0.2.
    EXPECT_NEAR(ship->transform()->position().z, 10.4f, 1e-4);
}

}  // namespace
