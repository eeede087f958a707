/*
 * Checks what rays, sphere casts and overlap queries report against colliders whose surfaces can
 * be worked out by hand. QueryTest lays four colliders along +z and asks which are hit, in what
 * order and at what distance. The tests on plain PhysicsTest build their own objects to cover
 * bodies with children, meshes, colliders changed between steps, and the exact contact on each
 * shape. Most queries run without a physics step, so they also rely on colliders being visible to
 * queries as soon as they are added.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "platform/physics/PhysicsFixture.h"

using namespace phystest;

namespace {

// Keeps the order of the hits, so comparing the result with a list checks both which colliders
// were found and their sorting.
std::vector<std::string> Names(std::span<const RaycastHit> hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
}

std::vector<std::string> Names(std::span<Collider* const> hits) {
    std::vector<std::string> out;
    for (auto* c : hits) out.push_back(c->gameObject()->name());
    return out;
}

// Along +z from the origin: a sphere, a trigger box, a box on another layer, and a sphere on
// the layer that default rays skip.
class QueryTest : public PhysicsTest {
protected:
    // Along the axis the surfaces are near 4 to 6, trigger 9 to 11, far 13 to 17 and skipped 19 to
    // 21. The distances expected in the tests below come from these numbers.
    QueryTest() {
        // Made out of order, so that no order of Bullet's passes for nearest first.
        Box(Make("trigger", {0, 0, 10}, "Enemies"), {2, 2, 2}, true);
        Sphere(Make("skipped", {0, 0, 20}, "Ignore Raycast"), 1);
        Sphere(Make("near", {0, 0, 5}, "Enemies"), 1);
        Box(Make("far", {0, 0, 15}, "Neutral"), {4, 4, 4});
    }
};

struct MaskCase {
    int mask;
    QueryTriggerInteraction triggers;
    // Makes a difference only when triggers is UseGlobal; the Collide and Ignore cases override
    // it.
    bool globalTriggers;
    std::vector<std::string> expected;
};

TEST_F(QueryTest, CastsAndOverlapsHonourMaskAndTriggersNearestFirst) {
    const int all = Physics::AllLayers, def = Physics::DefaultRaycastLayers;
    const std::vector<MaskCase> cases = {
        {def, QueryTriggerInteraction::Collide, true, {"near", "trigger", "far"}},
        {def, QueryTriggerInteraction::Ignore, true, {"near", "far"}},
        {def, QueryTriggerInteraction::UseGlobal, true, {"near", "trigger", "far"}},
        {def, QueryTriggerInteraction::UseGlobal, false, {"near", "far"}},
        {LayerMask::GetMask("Neutral"), QueryTriggerInteraction::Collide, true, {"far"}},
        {all, QueryTriggerInteraction::Collide, true, {"near", "trigger", "far", "skipped"}},
        {0, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << int(c.triggers) << " global " << c.globalTriggers);
        // A global setting that outlasts the round, so it is written for each case before any
        // query runs.
        Physics::set_queriesHitTriggers(c.globalTriggers);
        const Ray ray({0, 0, 0}, {0, 0, 1});

        EXPECT_EQ(Names(Physics::RaycastAll(ray, 100, c.mask, c.triggers)), c.expected);
        // Eight slots for four colliders, so the buffer cannot cut the list short here; that is
        // tested on its own below.
        std::array<RaycastHit, 8> buf;
        const int n = Physics::SphereCastNonAlloc(ray, 0.5f, buf, 100, c.mask, c.triggers);
        // The span ends at n because the slots after it were not filled by this cast.
        EXPECT_EQ(Names(std::span(buf.data(), size_t(n))), c.expected);

        RaycastHit first;
        // The single-hit form must agree with the list: true exactly when the list has an entry,
        // and then with its first one.
        EXPECT_EQ(Physics::Raycast(ray, first, 100, c.mask, c.triggers), !c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(first.collider->gameObject()->name(), c.expected[0]);
        }
        EXPECT_EQ(Physics::Linecast({0, 0, 0}, {0, 0, 100}, c.mask, c.triggers), !c.expected.empty());
    }
}

TEST_F(QueryTest, HitDataAndDistances) {
    RaycastHit hit;
    // The direction has length 2, yet the distance is 4 and not 2: distances are in world units,
    // not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_EQ(hit.point, (Vector3{0, 0, 4}));
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    // With no body on the object, the hit names the collider's own transform and a null rigidbody.
    EXPECT_EQ(hit.transform.get(), GameObject::Find("near")->transform());
    EXPECT_EQ(hit.rigidbody.get(), nullptr);

    // The sphere stops where it first touches each collider.
    auto hits = Physics::SphereCastAll(Vector3{0, 0, 0}, 1, Vector3{0, 0, 1}, 100, Physics::DefaultRaycastLayers,
                                       QueryTriggerInteraction::Ignore);
    // The sphere's centre travels to 5 - 1 - 1 = 3 for near and 13 - 1 = 12 for far. The contact
    // point lies on the surface itself, at z = 13 for far. The trigger between them is left out by
    // Ignore.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 3, 1e-3);
    EXPECT_NEAR(hits[1].distance, 12, 1e-3);
    EXPECT_EQ(hits[1].point, (Vector3{0, 0, 13}));

    // Segment and range limits.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 3.9f}));
    // The surface is at 4, so a range of 3.9 stops short of it and 4.1 reaches it.
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 3.9f));
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, 4.1f));
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, -1}));
}

TEST_F(QueryTest, BuffersKeepTheNearestHitsThatFit) {
    std::array<RaycastHit, 2> two;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // Four colliders match but two slots exist: the return value counts the hits stored, not those
    // found, and the farther ones are dropped.
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, two, 100, Physics::AllLayers, QueryTriggerInteraction::Collide), 2);
    EXPECT_EQ(Names(two), (std::vector<std::string>{"near", "trigger"}));

    std::array<Collider*, 2> found{};
    // Overlaps are ordered by the gap between the centre and the collider's surface. From z = 10
    // that is 0 for trigger, which contains the point, 13 - 10 = 3 for far and 10 - 6 = 4 for
    // near. The two slots therefore lose near. The skipped sphere starts at 19, outside the radius
    // of 6 whatever the mask.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 10}, 6, found), 2);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"trigger", "far"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6)), (std::vector<std::string>{"trigger", "far", "near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"far", "near"}));
    // The point 7.5 lies 1.5 from both near (ends at 6) and trigger (starts at 9), which is why
    // 0.4 reaches neither of them.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 7.5f}, 1.6f));   // reaches the sphere's surface at 6
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 7.5f}, 0.4f));  // touches nothing
}

TEST_F(QueryTest, CastsStartingInsideAColliderDoNotHitIt) {
    // From the sphere's centre: the ray and the single sphere cast pass out of it.
    RaycastHit hit;
    // The start is the centre of near, and the trigger box is ignored, so far is the first
    // collider left in the way.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 5}, Vector3{0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "far");
    ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0, 5}, 0.5f, Vector3{0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "far");
    // The All form reports it first, at distance 0.
    auto all = Physics::SphereCastAll(Vector3{0, 0, 5}, 0.5f, Vector3{0, 0, 1}, 100, Physics::DefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore);
    // Code that switches between the single and the All form must allow for this difference: the
    // first entry may be a collider the sphere already overlaps.
    ASSERT_EQ(Names(all), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(all[0].distance, 0);
}

TEST_F(PhysicsTest, ChildrenOfABodyAnswerQueriesOnTheirOwnLayers) {
    // A ship whose shield is a child on its own layer: projectiles without the shield layer in
    // their mask fly through the shield and hit the hull.
    GameObject* ship = Make("ship", {0, 0, 30}, "Enemies");
    Body(ship);
    Sphere(ship, 1);
    GameObject* shield = Make("shield", {0, 0, 30}, "EnemyShield");
    // The shield was placed in world space before it got a parent, and the distance of 27 below
    // holds only if SetParent keeps that world position.
    shield->transform()->SetParent(ship->transform());
    Sphere(shield, 3);

    // The mask is taken from the layer collision settings, so this test also depends on
    // PlayerProjectiles colliding with both Enemies and EnemyShield there.
    const int mask = LayerMask::GetCollideMask(LayerMask::NameToLayer("PlayerProjectiles"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit, 100, mask));
    // A hit names two objects: the collider is the child that was struck, while rigidbody and
    // transform belong to the body above it. The shield has radius 3, so it is met at 30 - 3 = 27.
    EXPECT_EQ(hit.collider->gameObject(), shield);
    EXPECT_EQ(hit.rigidbody.get(), ship->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform.get(), ship->transform());
    EXPECT_NEAR(hit.distance, 27, 1e-3);

    // Taking the shield's layer out of the mask lets the ray through to the hull at 30 - 1 = 29,
    // although both colliders belong to the same body.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit, 100, mask & ~LayerMask::GetMask("EnemyShield")));
    EXPECT_EQ(hit.collider->gameObject(), ship);
    EXPECT_NEAR(hit.distance, 29, 1e-3);

    std::array<Collider*, 4> found{};
    // The sphere at 34 reaches back to 32.5. The shield ends at 33 and is touched; the hull ends
    // at 31 and is not. Filtering by the body's layer finds nothing, so the child is judged by its
    // own layer.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 34}, 1.5f, found, LayerMask::GetMask("Enemies")), 0);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 34}, 1.5f, found), 1);
    EXPECT_EQ(found[0]->gameObject(), shield);
}

TEST_F(PhysicsTest, ChildrenOfARemovedBodyAnswerAsTheirOwnUntilANewBodyTakesThem) {
    // A solid child and a trigger child of a body: once the body goes, each answers for itself
    // (its own transform, no body); a body added again takes both back.
    GameObject* ship = Make("ship", {0, 0, 30}, "Enemies");
    Body(ship);
    GameObject* hull = Make("hull", {0, 0, 30}, "Enemies");
    hull->transform()->SetParent(ship->transform());
    Sphere(hull, 1);
    // The sensor's front face is at 18, ahead of the hull at 29. That is why the hull case ignores
    // triggers and the sensor case collides with them.
    GameObject* sensor = Make("sensor", {0, 0, 20}, "Enemies");
    sensor->transform()->SetParent(ship->transform());
    Box(sensor, {4, 4, 4}, true);
    struct Case {
        const char* what;
        QueryTriggerInteraction triggers;
        GameObject* collider;
    };
    const Case cases[] = {{"hull", QueryTriggerInteraction::Ignore, hull},
                          {"sensor", QueryTriggerInteraction::Collide, sensor}};
    // Pass the body that should own both colliders, or null when each should answer with its own
    // transform. An ASSERT in here leaves just the lambda, not the test.
    auto expect = [&](Rigidbody* body) {
        for (const Case& c : cases) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                         c.triggers))
                << c.what;
            EXPECT_EQ(hit.collider->gameObject(), c.collider) << c.what;
            EXPECT_EQ(hit.rigidbody.get(), body) << c.what;
            EXPECT_EQ(hit.transform.get(), body ? ship->transform() : c.collider->transform()) << c.what;
        }
    };
    expect(ship->GetComponent<Rigidbody>());
    DestroyImmediate(ship->GetComponent<Rigidbody>());
    // Asked before a step and again after two, so the handover must happen on removal and must not
    // be undone by the simulation.
    expect(nullptr);
    Steps(2);
    expect(nullptr);
    // Body returns the newly added component, which must now be reported for children that were
    // attached long before it existed.
    expect(Body(ship));
}

TEST_F(PhysicsTest, MeshCollidersAreHitFromOutsideWithTheirTriangle) {
    GameObject* rock = Make("rock", {0, 0, 50}, "BigMass");
    auto* mesh = rock->AddComponent<MeshCollider>();
    mesh->set_sharedMesh(CubeMesh(1));
    // The scale is set after the mesh, and must still reach it: half size 1 becomes 2, so the
    // front face is at 50 - 2 = 48.
    rock->transform()->set_localScale({2, 2, 2});

    RaycastHit hit;
    // Off centre, so the ray does not run through the diagonal that the two triangles of the face
    // share.
    ASSERT_TRUE(Physics::Raycast(Vector3{0.3f, 0.2f, 0}, Vector3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 48, 1e-3);
    EXPECT_EQ(hit.normal, (Vector3{0, 0, -1}));
    // Triangles 10 and 11 make the face toward -z.
    EXPECT_TRUE(hit.triangleIndex == 10 || hit.triangleIndex == 11) << hit.triangleIndex;

    // Hollow: from inside nothing is hit, unless back faces count.
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 50}, Vector3{0, 0, 1}));
    // A global setting; it is put back below so that the following checks run with the default.
    Physics::set_queriesHitBackfaces(true);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 50}, Vector3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2, 1e-3);
    Physics::set_queriesHitBackfaces(false);

    EXPECT_FALSE(Physics::CheckSphere({0, 0, 50}, 1.5f));  // inside, clear of the surface
    // The walls are 2 away from the centre, so a radius of 2.1 reaches them. The next check comes
    // from outside, where the gap of 0.5 is less than 0.6.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 50}, 2.1f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 47.5f}, 0.6f));
}

TEST_F(PhysicsTest, EndlessRaysAndCollidersAddedOrMovedSinceTheLastStep) {
    GameObject* a = Make("a", {0, 0, 4000});
    Sphere(a, 1);
    RaycastHit hit;
    // This overload takes no range, so the ray must still find something 4000 units away.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit));  // seen before any step
    EXPECT_NEAR(hit.distance, 3999, 1e-2);

    a->transform()->set_position({0, 0, 2000});
    // Hands the new position to physics without running a step; the query after it must find the
    // sphere at 2000 - 1 = 1999.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1999, 1e-2);

    // Disabling the collider needs neither a sync nor a step before queries stop seeing it.
    a->GetComponent<SphereCollider>()->set_enabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3{0, 0, 1}));
}

}  // namespace

namespace {

// One row of the shape tests: make dresses an empty object standing at (0, 0, 10), then a ray or
// sphere goes from origin along +z. The expected normal has length 1, and is not looked at for a
// miss.
struct ShapeRay {
    const char* what;
    std::function<void(GameObject*)> make;
    Vector3 origin;
    float distance;  // < 0: a miss
    Vector3 normal;
};

TEST_F(PhysicsTest, RaysMeetEachShapeExactly) {
    // Each component of a unit normal turned 45 degrees, about 0.707.
    const float r2 = std::sqrt(0.5f);
    // For the off-centre sphere, a ray 0.9 up meets radius 1.5 at sqrt(2.25 - 0.81) = 1.2 before
    // the centre: 10 - 1.2 = 8.8, with normal (0, 0.9, -1.2) / 1.5. The scaled sphere takes the
    // largest axis, so its radius is 2. A box on edge reaches sqrt(2) toward the ray, less 0.5 at
    // x = 0.5. A capsule of height 4 and radius 1 has its cap centres 1 from the middle, so a ray
    // at 1.6 is 0.6 off one: 10 - 0.8 = 9.2.
    const ShapeRay cases[] = {
        {"sphere off centre", [this](GameObject* g) { Sphere(g, 1.5f); }, {0, 0.9f, 0}, 8.8f, {0, 0.6f, -0.8f}},
        {"scaled sphere", [this](GameObject* g) { Sphere(g, 1); g->transform()->set_localScale({1, 2, 1}); }, {0, 0, 0}, 8, {0, 0, -1}},
        {"sphere missed", [this](GameObject* g) { Sphere(g, 1.5f); }, {0, 1.6f, 0}, -1, {}},
        {"box edge-on", [this](GameObject* g) { Box(g, {2, 2, 2}); g->transform()->set_rotation(Quaternion::Euler(0, 45, 0)); },
         {0.5f, 0, 0}, 10 - (std::sqrt(2.0f) - 0.5f), {r2, 0, -r2}},
        {"box centre offset", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider>(); b->set_center({0, 0, 3}); }, {0, 0, 0}, 12.5f, {0, 0, -1}},
        {"capsule side", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->set_height(4); c->set_radius(1); },
         {0, 0.9f, 0}, 9, {0, 0, -1}},
        {"capsule cap", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->set_height(4); c->set_radius(1); },
         {0, 1.6f, 0}, 9.2f, {0, 0.6f, -0.8f}},
        {"capsule along the ray", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->set_height(4); c->set_direction(2); },
         {0, 0.3f, 0}, 8.1f, {0, 0.6f, -0.8f}},  // cap centre at 8.5
        {"capsule turned", [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             // The height includes the caps, so the end lies 2 from the centre, at 8, whatever the
             // radius.
             c->set_height(4);
             g->transform()->set_rotation(Quaternion::Euler(90, 0, 0));  // y axis onto z
         }, {0, 0, 0}, 8, {0, 0, -1}},
        {"convex mesh", [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             // As a convex hull the cube must give the same distance and normal as the turned box
             // above.
             m->set_convex(true);
             m->set_sharedMesh(CubeMesh(1));
             g->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
         }, {0.5f, 0, 0}, 10 - (std::sqrt(2.0f) - 0.5f), {r2, 0, -r2}},
    };
    for (const ShapeRay& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = Make("shape", {0, 0, 10});
        c.make(g);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, Vector3{0, 0, 1}, hit);
        EXPECT_EQ(got, c.distance >= 0);
        if (got && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4);
            EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-4) << hit.normal.ToString();
            EXPECT_NEAR((hit.point - (c.origin + Vector3{0, 0, c.distance})).magnitude(), 0, 1e-4);
        }
        // Removed at once, because no frame runs between cases and a leftover shape would stand in
        // the next ray's way.
        DestroyImmediate(g);
    }
}

}  // namespace

namespace {

TEST_F(PhysicsTest, SphereCastsTouchEachShapeExactly) {
    const float r2 = std::sqrt(0.5f);
    // The centre line at (1.2, 1.2) passes the corner (1, 1, 9) with a sideways offset of squared
    // length 0.04 + 0.04 = 0.08. A sphere of radius 0.5 touches it sqrt(0.25 - 0.08), about 0.412,
    // before z = 9, and the normal is the way from corner to centre divided by 0.5.
    const float corner = std::sqrt(0.25f - 0.08f);
    auto box = [this](GameObject* g) { Box(g, {2, 2, 2}); };
    auto turnedBox = [this](GameObject* g) { Box(g, {2, 2, 2}); g->transform()->set_rotation(Quaternion::Euler(0, 45, 0)); };
    // The same cube as triangles, so that box and mesh cases can share their expected values.
    auto cube = [](GameObject* g) { g->AddComponent<MeshCollider>()->set_sharedMesh(CubeMesh(1)); };
    auto turnedCube = [&](GameObject* g) { cube(g); g->transform()->set_rotation(Quaternion::Euler(0, 45, 0)); };
    // Distances are how far the centre of a sphere of radius 0.5 travels from the origin.
    const ShapeRay cases[] = {
        {"sphere", [this](GameObject* g) { Sphere(g, 1.5f); }, {0, 0, 0}, 8, {0, 0, -1}},
        {"box face", box, {0.3f, 0.2f, 0}, 8.5f, {0, 0, -1}},
        {"box edge", turnedBox, {0, 0.3f, 0}, 10 - std::sqrt(2.0f) - 0.5f, {0, 0, -1}},
        {"box corner", box, {1.2f, 1.2f, 0}, 9 - corner, {0.4f, 0.4f, -2 * corner}},
        {"box passed by", box, {1.6f, 0, 0}, -1, {}},
        {"capsule cap", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider>(); c->set_height(4); c->set_direction(2); },
         {0, 0.3f, 0}, 8.5f - std::sqrt(1 - 0.09f), {0, 0.3f, -std::sqrt(1 - 0.09f)}},
        {"mesh face", cube, {0.3f, 0.2f, 0}, 8.5f, {0, 0, -1}},
        {"mesh edge", turnedCube, {0, 0.3f, 0}, 10 - std::sqrt(2.0f) - 0.5f, {0, 0, -1}},
        {"mesh side", turnedCube, {0.5f, 0, 0}, 10 - (std::sqrt(2.0f) - 0.5f) - 0.5f / r2, {r2, 0, -r2}},
    };
    for (const ShapeRay& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = Make("shape", {0, 0, 10});
        c.make(g);
        RaycastHit hit;
        const bool got = Physics::SphereCast(c.origin, 0.5f, Vector3{0, 0, 1}, hit);
        EXPECT_EQ(got, c.distance >= 0);
        if (got && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4);
            EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3) << hit.normal.ToString();
            // Distance locates the sphere's centre at contact; the touched point lies one radius
            // from there, against the normal.
            EXPECT_NEAR((hit.point - (c.origin + Vector3{0, 0, c.distance} - c.normal * 0.5f)).magnitude(), 0, 1e-3);
        }
        DestroyImmediate(g);
    }
}

}  // namespace
