// The small scenery movers: tumbling bodies never drift or spin slower than their minimums; a
// smoothed match closes the same share of the gap per second at any frame rate; spinning,
// flickering, wobbling and matching pieces allocate nothing once running.
#include <gtest/gtest.h>

#include <cmath>

#include "alloc/AllocationCounter.h"
#include "core/CachedRandom.h"
#include "flight/RotateAboutAxis.h"
#include "flight/scenery/MountWobble.h"
#include "flight/scenery/RandomRotateAboutZ.h"
#include "flight/scenery/SmoothedMatch.h"
#include "flight/scenery/Tumbling.h"
#include "platform/engine/Essentials.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class SceneryMoversTest : public test::WorldTest {
protected:
    SceneryMoversTest() { GameObject::Create("Random")->AddComponent<CachedRandom>(); }
};

TEST_F(SceneryMoversTest, TumblingBodiesKeepAtLeastTheirMinimumDriftAndSpin) {
    // With the minimums near the maximums most random points fall short and are replaced.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Debris");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_useGravity(false);
        rb->set_drag(0);
        rb->set_angularDrag(0);
        auto* t = go->AddComponent<Tumbling>();
        t->minSpeed = 9;
        t->maxSpeed = 10;
        t->minRotation = 25;
        t->maxRotation = 30;
        bodies.push_back(rb);
    }
    Frames(1);
    EXPECT_EQ(bodies[0]->velocity(), Vector3::zero());  // waits for the tables
    Seconds(0.3f);
    ASSERT_NE(CachedRandom::Filled(), nullptr);
    int atMinimum = 0;
    for (Rigidbody* rb : bodies) {
        const float v = rb->velocity().magnitude();
        const float w = rb->angularVelocity().magnitude() * Mathf::Rad2Deg;
        EXPECT_GE(v, 9 - 1e-3f);
        EXPECT_LE(v, 10 + 1e-3f);
        EXPECT_GE(w, 25 - 1e-2f);
        EXPECT_LE(w, 30 + 1e-2f);
        if (std::abs(v - 9) < 1e-3f) ++atMinimum;
    }
    EXPECT_GT(atMinimum, 10);  // exactly the minimum when the draw fell short
    EXPECT_LT(atMinimum, 40);
}

TEST_F(SceneryMoversTest, SmoothedMatchClosesTheSameGapPerSecondAtAnyFrameRate) {
    // At 72 frames a second one frame closes the strength's share; at 30 and 144 the gap left
    // after a second is the same.
    EXPECT_FLOAT_EQ(SmoothedMatch::Share(0.9f, 1.0f / 72), 0.9f);
    for (float fps : {30.0f, 72.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        GameObject* target = GameObject::Create("Target");
        target->transform()->set_position({100, 0, 0});
        target->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        GameObject* follower = GameObject::Create("Follower");
        auto* m = follower->AddComponent<SmoothedMatch>();
        m->objectToTrack = target->transform();
        m->matchGlobalPosition = m->smoothPosition = true;
        m->smoothPositionStrength = 0.05f;
        m->matchGlobalRotation = m->smoothRotation = true;
        m->smoothRotationStrength = 0.05f;
        Frames(int(fps * 0.5f), 1.0f / fps);
        const float expected = 100 * std::pow(0.95f, 36.0f);  // left after half a second
        EXPECT_NEAR((follower->transform()->position() - target->transform()->position()).magnitude(), expected, 0.05f);
        EXPECT_NEAR(Quaternion::Angle(follower->transform()->rotation(), target->transform()->rotation()),
                    90 * std::pow(0.95f, 36.0f), 0.3f);
        Destroy(target);
        Destroy(follower);
        Frames(1);
    }
}

TEST_F(SceneryMoversTest, RunningMoversAllocateNothing) {
    GameObject* target = GameObject::Create("Target");
    GameObject* piece = GameObject::Create("Piece");
    auto* spin = piece->AddComponent<RotateAboutAxis>();
    spin->axis = {0, 2, 0};
    piece->AddComponent<SmoothedMatch>()->objectToTrack = target->transform();
    GameObject::Create("Flicker")->AddComponent<RandomRotateAboutZ>();
    GameObject* mount = GameObject::Create("Mount");
    mount->AddComponent<MountWobble>()->maxDegrees = 2;
    Seconds(1);  // tables filled, tweens under way
    const Quaternion before = piece->transform()->rotation();
    const long long allocs = alloc::Now();
    Frames(144);  // two seconds: eight wobbles end and start again
    EXPECT_EQ(alloc::Now() - allocs, 0);
    const Quaternion tilt = mount->transform()->localRotation();
    EXPECT_GT(Quaternion::Angle(tilt, Quaternion::identity()), 0.01f);  // wobbling, within its bound
    EXPECT_LE(Quaternion::Angle(tilt, Quaternion::identity()), 2.01f);
    // The spin ran about its normalised axis: 60 degrees in two seconds.
    EXPECT_NEAR(Quaternion::Angle(before, piece->transform()->rotation()), 60, 0.5f);
}

}  // namespace
