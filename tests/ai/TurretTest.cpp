/*
 * Checks how turrets and ship gun mounts turn toward a target over simulated time. The turret
 * fixture stacks base, yaw ring, pitch cradle and barrel, then reads the ring's angle, the
 * elevation and the turn requests. The mount fixture hangs one gun under a holder that may itself
 * be rotated and measures how far the gun leaves its rest axis. Both aim at a plain object that
 * the test moves. A test must call MakeTurret or MakeShip first, since the fixture's pointers are
 * null until then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AI_Firing.h"
#include "ai/AI_MountAiming.h"
#include "ai/AI_Turret.h"
#include "ai/AiFixture.h"
#include "flight/weapons/WeaponSystem.h"

using namespace plat;
using aitest::AiTest;

namespace {

class TurretTest : public AiTest {
protected:
    // Base, yaw ring, pitch cradle, barrel; facing +z at the origin.
    void MakeTurret() {
        base = GameObject::Create("Turret");
        auto* e = base->AddComponent<Enemy>();
        e->team = Team::Enemy;
        e->enemyType = EnemyType::Turret;
        base->AddComponent<AI_Target>();
        yaw = GameObject::Create("Yaw");
        yaw->transform()->SetParent(base->transform(), false);
        pitch = GameObject::Create("Pitch");
        pitch->transform()->SetParent(yaw->transform(), false);
        GameObject* barrel = GameObject::Create("Barrel");
        barrel->transform()->SetParent(pitch->transform(), false);
        auto* ws = base->AddComponent<WeaponSystem>();
        // The barrel is registered only with the weapon system. The turret component itself is
        // given just the two mechanisms.
        ws->hardPoint1.push_back(Ref<GameObject>(barrel));
        turret = base->AddComponent<AI_Turret>();
        turret->yawMechanism = yaw;
        turret->pitchMechanism = pitch;
        target = GameObject::Create("Target");
        base->GetComponent<AI_Target>()->set_Target(target);
    }
    // Folds the 0 to 360 Euler angle into a signed one, so that left is negative: 350 becomes -10.
    float YawAngle() const {
        const float y = yaw->transform()->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }

    GameObject* base = nullptr;
    GameObject* yaw = nullptr;
    GameObject* pitch = nullptr;
    GameObject* target = nullptr;
    AI_Turret* turret = nullptr;
};

TEST_F(TurretTest, ATargetToTheRightTurnsTheRingAtItsRateUntilWithinTolerance) {
    MakeTurret();
    // 0.349066 radians is 20 degrees, so the target stands 20 degrees to the right at 1000 units.
    target->transform()->set_position(Vector3{std::sin(0.349066f), 0, std::cos(0.349066f)} * 1000.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(turret->YawRequest(), 1);
    Seconds(1);
    // The ring turns about 10 degrees a second, so it is half way after one second and has time to
    // spare in the next four.
    EXPECT_NEAR(YawAngle(), 10, 0.3f);
    Seconds(4);
    EXPECT_NEAR(YawAngle(), 20, 0.25f);
    const float settled = YawAngle();
    Seconds(1);
    // Compared for equality on purpose: inside the tolerance the ring must stand still, not hunt
    // around 20 degrees.
    EXPECT_FLOAT_EQ(YawAngle(), settled);
    EXPECT_NEAR(turret->Elevation(), 0, 1e-3f);
}

TEST_F(TurretTest, ABusySchedulerSlowsTheTurn) {
    MakeTurret();
    // Eighty normal processes: the turret's turn comes every tenth frame, by that frame's time,
    // so in 2 s it turns a tenth of its 20 degrees.
    for (int i = 0; i < 79; ++i) GameObject::Create("Idle")->AddComponent<AI_Firing>();
    // 45 degrees to the right is more than even an unhindered turn covers in 2 s, so the final
    // angle measures the rate and not the arrival.
    target->transform()->set_position(Vector3{1, 0, 1} * 1000.0f);
    Frames(1);
    // The expected angle rests on this number: 79 idle processes plus the turret. With another
    // count the turret's turn would come at a different interval.
    ASSERT_EQ(scheduler->NormalCount(), 80);
    Seconds(2);
    EXPECT_NEAR(YawAngle(), 2, 0.5f);
}

TEST_F(TurretTest, BehindItTurnsInYawOnlyAndElevationStaysWithinItsLimits) {
    MakeTurret();
    // An x of 50 puts it about 3 degrees to the right of straight behind, so the shorter way round
    // is to the right and the yaw angle must come out positive.
    target->transform()->set_position({50, 300, -1000});
    Seconds(1);
    EXPECT_GT(YawAngle(), 9);
    // The target is well above the turret, yet no pitch is requested while it lies behind.
    EXPECT_EQ(turret->PitchRequest(), 0);
    EXPECT_NEAR(turret->Elevation(), 0, 1e-3f);

    struct Row {
        Vector3 at;
        float elevation;
    };
    // The first target stands about 89 degrees up and is held at 85; the second about 84 degrees
    // down and is held at -5.
    for (const Row& r : {Row{{0, 1000, 10}, 85}, Row{{0, -1000, 100}, -5}}) {
        // Both mechanisms go back to rest, so that a row does not start from where the last one
        // ended.
        yaw->transform()->set_localRotation(Quaternion::identity());
        pitch->transform()->set_localRotation(Quaternion::identity());
        target->transform()->set_position(r.at);
        Seconds(12);
        EXPECT_NEAR(turret->Elevation(), r.elevation, 0.05f) << r.at.y;
    }
}

class MountTest : public AiTest {
protected:
    // A ship facing +z with one gun mount under a holder that may be rotated.
    void MakeShip(Quaternion holderRotation, float wobble) {
        ship = Ship("Gunship", Team::Enemy, Vector3::zero());
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetParent(ship->transform(), false);
        holder->transform()->set_localRotation(holderRotation);
        holder->transform()->set_localPosition({0, 2, 0});
        mount = GameObject::Create("Mount");
        mount->transform()->SetParent(holder->transform(), false);
        auto* ws = ship->AddComponent<WeaponSystem>();
        ws->hardPoint1.push_back(Ref<GameObject>(mount));
        auto* aiming = ship->AddComponent<AI_MountAiming>();
        aiming->weaponSystem = ws;
        aiming->maxInaccuracyDegrees = wobble;
        // Taken after the holder is rotated, so it is the gun's own rest direction in the world
        // and not the ship's forward.
        restAxis = holder->transform()->forward();
        target = GameObject::Create("Target");
        ship->GetComponent<AI_Target>()->set_Target(target);
    }
    GameObject* ship = nullptr;
    GameObject* mount = nullptr;
    GameObject* target = nullptr;
    Vector3 restAxis;
};

TEST_F(MountTest, AGunSwivelsNoMoreThanItsGimbalPlusItsWobble) {
    MakeShip(Quaternion::identity(), 1);
    // About 65 degrees off the rest axis, far beyond what the mount can swivel, so the gimbal is
    // driven to its limit.
    target->transform()->set_position({800, 300, 400});
    float most = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        most = std::max(most, Vector3::Angle(mount->transform()->forward(), restAxis));
    }
    // Shows that the gun moved at all; a mount that never turned would pass the upper bound.
    EXPECT_GT(most, 0.5f);
    // One degree of gimbal plus one of wobble, with 0.01 for rounding.
    EXPECT_LE(most, 2.01f);
}

TEST_F(MountTest, AMountOnARotatedHolderSwivelsTowardTheTarget) {
    for (Quaternion holder : {Quaternion::Euler(0, 180, 0), Quaternion::Euler(0, 90, 30)}) {
        MakeShip(holder, 0);
        const Vector3 gun = mount->transform()->position();
        // Off the rest axis by 20 degrees, to the holder's own upper right.
        const Vector3 dir = Quaternion::Euler(-10, 17, 0) * Vector3::forward();
        // The direction is given in the holder's frame and turned into the world by the holder's
        // rotation, which is enough because the ship is not rotated.
        target->transform()->set_position(gun + (holder * dir) * 1000.0f);
        const float before =
            Vector3::Angle(mount->transform()->forward(), target->transform()->position() - gun);
        Frames(2);
        const float after =
            Vector3::Angle(mount->transform()->forward(), target->transform()->position() - gun);
        // With no wobble the gun uses its full degree. Being 1 degree nearer the target and also 1
        // degree off the rest axis means that it swung straight at the target and not in some
        // other plane.
        EXPECT_NEAR(before - after, 1, 0.01f);
        EXPECT_NEAR(Vector3::Angle(mount->transform()->forward(), restAxis), 1, 0.01f);
        DestroyImmediate(ship);
    }
}

}  // namespace
