// The practice field from the cockpit, checked by its pixels: a drone of the first wave ahead
// against the sky, with the rocks of the field beyond.
#include <gtest/gtest.h>

#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"

using namespace plat;

namespace {

using test::Rgb;

class PracticeShotTest : public test::CockpitShotTest {};

TEST_F(PracticeShotTest, ADroneOfTheFirstWaveShowsAheadOfTheShipInTheField) {
    Random::InitState(3);
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->title == "Practice") m = each.get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(Missions::instance->StartMission(m), nullptr);
    // The drone nearest the field's middle, seen from 40 units off, the field behind it.
    Enemy* drone = nullptr;
    for (int i = 0; i < 20 * 60 && !drone; ++i) {
        Frames(1, 0.05f);
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == EnemyType::Drone &&
                (!drone || e->transform()->position().magnitude() < drone->transform()->position().magnitude()))
                drone = e.get();
    }
    ASSERT_NE(drone, nullptr);
    const Vector3 d = drone->transform()->position();
    const Vector3 from = d + d.normalized() * 40;
    ASSERT_NE(Place(from, d), nullptr);
    Frames(12);
    Capture("practice-field.png");
    Vector3 s;
    ASSERT_TRUE(Screen(d, s));
    const int sky = Sky();
    EXPECT_GT(Count(s, 8, [&](Rgb p) { return p.sum() > sky + 90; }), 40) << "the drone";
}

}  // namespace
