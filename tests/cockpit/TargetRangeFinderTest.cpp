#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/displays/TargetRangeFinder.h"
#include "flight/Enemy.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class TargetRangeFinderTest : public test::WorldTest {};

TEST_F(TargetRangeFinderTest, SurfaceDistanceFromTheRadiusOrFromARayAtTheHull) {
    // A bare object: its surface is its centre.
    auto* buoy = GameObject::Create("Buoy");
    buoy->transform()->set_position(Vector3{0, 0, 100});
    const TargetRangeFinder bare(Vector3::zero(), *buoy->transform());
    EXPECT_FLOAT_EQ(bare.distanceToTargetCentre, 100);
    EXPECT_EQ(bare.toTargetNormalised, Vector3::forward());
    EXPECT_FLOAT_EQ(bare.distanceToTargetSurface, 100);

    // An entity: its radius, unless a ray is asked for and finds the hull.
    auto* base = GameObject::Create("Base");
    base->transform()->set_position(Vector3{0, 0, 300});
    Enemy* enemy = base->AddComponent<Enemy>();
    enemy->radius = 20;
    auto* hull = GameObject::Create("Hull");
    hull->transform()->SetParent(base->transform(), false);
    hull->AddComponent<SphereCollider>()->set_radius(50);
    Frames(1);
    EXPECT_FLOAT_EQ(TargetRangeFinder(Vector3::zero(), *base->transform()).distanceToTargetSurface, 280);
    enemy->needBetterSurfaceDistanceCheck = true;
    const TargetRangeFinder ray(Vector3::zero(), *base->transform());
    EXPECT_NEAR(ray.centreToSurface, 50, 1e-3f);
    EXPECT_NEAR(ray.distanceToTargetSurface, 250, 1e-3f);

    // From the centre itself there is no direction and no ray: zeros, not NaN.
    const TargetRangeFinder inside(Vector3{0, 0, 300}, *base->transform());
    EXPECT_EQ(inside.toTargetNormalised, Vector3::zero());
    EXPECT_FLOAT_EQ(inside.distanceToTargetSurface, -20);
    EXPECT_FALSE(std::isnan(inside.distanceToTargetSurface));
}

}  // namespace
