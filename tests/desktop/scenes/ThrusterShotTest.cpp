// A fighter seen side-on from the cockpit, checked by its pixels: flying steady it shows no
// flames; speeding up and starting to pitch, its main flame and the nozzles of the pitch show
// their blue-white against the nebula.
#include <gtest/gtest.h>

#include "desktop/scenes/CockpitShotTest.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

namespace {

using test::Rgb;

class ThrusterShotTest : public test::CockpitShotTest {};

TEST_F(ThrusterShotTest, AFighterShowsItsFlamesOnlyAsItSpeedsUpAndTurns) {
    ASSERT_TRUE(LoadScene("Nebula", 200));
    const Vector3 from{0, 0, -1500};
    ASSERT_NE(Place(from, from + Vector3{0, 0, 1}), nullptr);
    // The fighter flown by hand, not by its pilot: 16 units ahead, nose to the right.
    GameObject* fighter = Instantiate("Fighter");
    ASSERT_NE(fighter, nullptr);
    if (auto* a = fighter->GetComponent<Animator>()) a->set_enabled(false);
    fighter->GetComponent<Engine>()->set_enabled(false);
    auto* body = fighter->GetComponent<Rigidbody>();
    Transform* t = fighter->transform();
    t->SetPositionAndRotation(from + Vector3{-5, -1, 14}, Quaternion::LookRotation(Vector3{1, 0, 0}, Vector3::up()));
    const float dt = 0.05f;
    float speed = 4;
    auto fly = [&](int frames, float accel, float pitch) {
        for (int i = 0; i < frames; ++i) {
            speed += accel * dt;
            body->set_velocity(t->forward() * speed);  // as the engine flies it
            t->Rotate(Vector3{pitch * dt, 0, 0}, Transform::Space::Self);
            Frames(1, dt);
        }
    };
    // Blue-white, where the nebula's sky is violet and the hull red.
    auto flame = [](Rgb p) { return p.b > 170 && p.g > 140 && p.r > 90 && p.g > p.r; };
    Vector3 s;
    fly(30, 0, 0);  // the start delay over, the averages settled
    Capture("thrusters-steady.png");
    ASSERT_TRUE(Screen(t->position(), s));
    EXPECT_LT(Count(s, 50, flame), 3) << "steady flight";

    const Vector3 before = t->position();
    fly(3, 30, -60);  // full speed-up and the nose pitching up
    Capture("thrusters-turn.png");
    ASSERT_TRUE(Screen(before, s));
    EXPECT_GT(Count(s, 50, flame), 40) << "speeding up and pitching";
}

}  // namespace
