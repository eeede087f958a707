// The intercept, the missile's splash, its fuses and its guidance, offline.
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "flight/projectiles/HomingMissile.h"
#include "flight/weapons/PredictTrajectory.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace plat;

namespace {

class HomingMissileTest : public test::CombatTest {
protected:
    // A ship of a side with a sphere of `radius` on a layer.
    static Health* Hull(const char* name, Team team, Vector3 at, float radius = 5, const char* layer = "Enemies") {
        Health* h = Entity(name, team);
        h->transform()->set_position(at);
        h->gameObject()->set_layer(Layers::NameToLayer(layer));
        if (radius > 0) h->gameObject()->AddComponent<SphereCollider>()->set_radius(radius);
        h->GetComponent<Enemy>()->radius = radius;
        return h;
    }
    // A missile of a side at `at` heading +z, spawned as a weapon would.
    static HomingMissile* Missile(Team team, Vector3 at, float speed = 0) {
        auto* m = GameObject::Create("Missile")->AddComponent<HomingMissile>();
        m->team = team;
        m->speed = speed;
        m->transform()->set_position(at);
        m->gameObject()->set_layer(Weapon::ProjectileLayer(team, false));
        m->OnSpawned();
        return m;
    }
};

TEST(PredictTrajectoryTest, InterceptTimesAndAimPoints) {
    struct Row {
        const char* what;
        Vector3 dist, tVel;
        float speed, time;
    };
    const Row rows[] = {
        {"at rest 100 away", {0, 0, 100}, {}, 50, 2},
        {"crossing at 100 u/s: no intercept", {0, 0, 100}, {100, 0, 0}, 50, -1},
        {"receding faster than the projectile: in the past", {0, 0, 100}, {0, 0, 100}, 50, -2},
        {"closing at the projectile's speed", {0, 0, 100}, {0, 0, -50}, 50, 1},
        {"receding at the projectile's speed: never", {0, 0, 100}, {0, 0, 50}, 50, -1},
        {"crossing slowly", {0, 0, 100}, {30, 0, 0}, 50, 2.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_NEAR(PredictTrajectory::GetProjFlightTime(r.dist, r.tVel, r.speed), r.time, 1e-4f);
        // The same target seen 0.1 s apart from a shooter at the origin.
        const Vector3 aim = PredictTrajectory::Predict({}, r.dist, r.dist - r.tVel * 0.1f, 0.1f, r.speed);
        const Vector3 want = r.time > 0 ? r.dist + r.tVel * r.time : r.dist;
        EXPECT_NEAR((aim - want).magnitude(), 0, 1e-3f);
    }
    // A paused frame: no elapsed time, a still target, a finite aim.
    const Vector3 paused = PredictTrajectory::Predict({}, {0, 0, 100}, {5, 0, 100}, 0, 50);
    EXPECT_EQ(paused, (Vector3{0, 0, 100}));
}

TEST_F(HomingMissileTest, TheSplashFallsOffWithTheSquaredDistanceAndReachesLargeHullsByTheirSurface) {
    struct Row {
        const char* what;
        float centre, radius;
        bool blocked;
        int damage;
    };
    const Row rows[] = {
        {"40 units away", 40, 5, false, 18},    // round(0.36 x 50)
        {"49 units away", 49, 5, false, 2},     // round(0.0396 x 50)
        {"30 units away", 30, 5, false, 32},    // round(0.64 x 50)
        {"a station 300 away, hull at 60", 300, 240, false, 49},  // round((1 - 60 / 2500) x 50)
        {"the same station behind a rock", 300, 240, true, 0},
        {"its collider more than 100 away", 106, 5, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Health* h = Hull("Target", Team::Enemy, {0, 0, r.centre}, r.radius);
        GameObject* rock = nullptr;
        if (r.blocked) {
            rock = GameObject::Create("Rock");
            rock->transform()->set_position({0, 0, 30});
            rock->set_layer(Layers::NameToLayer("BigMass"));
            rock->AddComponent<SphereCollider>()->set_radius(10);
        }
        NextFrame();
        HomingMissile* m = Missile(Team::Player, {});
        m->OnImpact();
        EXPECT_FALSE(m->live());
        EXPECT_EQ(100 - h->health, r.damage);
        Destroy(h->gameObject());
        if (rock) Destroy(rock);
        NextFrame();
    }
}

TEST_F(HomingMissileTest, WithoutALockItFliesStraightAndGoesOffAfterItsLifeSplashingItsFirer) {
    Health* firer = Hull("Firer", Team::Enemy, {}, 0.5f);  // clear of the muzzle
    firer->gameObject()->AddComponent<WeaponSystem>();
    Weapon* launcher = Gun(Team::Enemy, false, 1, "MissileGuided");
    launcher->transform()->SetParent(firer->transform(), false);
    launcher->projectileSpeed = 6;  // 30 units in its 5 s: it goes off beside the firer
    NextFrame();
    launcher->Fire(false);
    ASSERT_EQ(Flying(), 1u);
    const HomingMissile* m = FindObjectOfType<HomingMissile>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->missileType, HomingMissile::MissileType::Unguided);
    float flown = 0;
    while (m->live() && flown < 6) {
        Frames(1);
        flown += 1.0f / 72;
    }
    EXPECT_NEAR(flown, 5, 0.03f);
    EXPECT_FALSE(m->live());
    const float d = m->transform()->position().z;
    EXPECT_NEAR(m->transform()->position().x, 0, 1e-3f);
    EXPECT_NEAR(d, 31, 0.5f);  // from the muzzle, 1 ahead
    EXPECT_EQ(100 - firer->health, int(std::nearbyint((1 - d * d / 2500) * 50)));
}

// A deliberate departure from a fuse that answers to enemies whoever fired: offline, an enemy's
// missile would then go off beside its own wingmates and never beside the player it was fired at.
TEST_F(HomingMissileTest, TheProximityFuseAnswersToTheOtherSideOfWhoeverFired) {
    struct Row {
        const char* what;
        Team firer, nearby;
        float range;
        bool goesOff;
    };
    const Row rows[] = {
        {"the player's, past an enemy", Team::Player, Team::Enemy, 15, true},
        {"an enemy's, past the player", Team::Enemy, Team::Player, 15, true},
        {"an enemy's, past a friend", Team::Enemy, Team::Friend, 15, true},
        {"an enemy's, past another enemy", Team::Enemy, Team::Enemy, 15, false},
        {"the player's, an enemy out of range", Team::Player, Team::Enemy, 25, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Health* near = Hull("Near", r.nearby, {r.range, 0, 0}, 0);
        NextFrame();
        HomingMissile* m = Missile(r.firer, {});
        m->proximityDistance = 20;
        m->lifeTime = 100;
        int frames = 0;
        while (m->live() && frames < 12) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(!m->live(), r.goesOff);
        if (r.goesOff) {
            EXPECT_LE(frames, 5);
        }
        if (m->live()) m->OnDespawned();
        Destroy(near->gameObject());
        NextFrame();
    }
}

TEST_F(HomingMissileTest, AGuidedMissileTurnsToItsTargetAndGoesOffWithin30OfIt) {
    Health* firer = Hull("Firer", Team::Player, {}, 5, "Player");
    auto* ws = firer->gameObject()->AddComponent<WeaponSystem>();
    Health* target = Hull("Target", Team::Enemy, {150, 0, 300}, 5);
    ws->target = target->gameObject();
    Weapon* launcher = Gun(Team::Player, false, 1, "MissileGuided");
    launcher->transform()->SetParent(firer->transform(), false);
    launcher->projectileSpeed = 250;
    NextFrame();
    launcher->Fire(false);
    const HomingMissile* m = FindObjectOfType<HomingMissile>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->missileType, HomingMissile::MissileType::Guided);
    for (int i = 0; i < 72 * 5 && m->live(); ++i) Frames(1);
    ASSERT_FALSE(m->live());
    const float at = (target->transform()->position() - m->transform()->position()).magnitude();
    EXPECT_LE(at, 30);
    EXPECT_GT(at, 30 - 250.0f / 72 * 1.2f);  // on the first frame within range, not on contact
    EXPECT_EQ(100 - target->health, int(std::nearbyint((1 - at * at / 2500) * 50)));
    EXPECT_EQ(firer->health, 100);  // the player's own ship is not on its missiles' layers
}

TEST_F(HomingMissileTest, NearItsTargetAGuidedMissileLeadsIt) {
    Health* firer = Hull("Firer", Team::Player, {}, 5, "Player");
    auto* ws = firer->gameObject()->AddComponent<WeaponSystem>();
    Health* target = Hull("Target", Team::Enemy, {0, 0, 300}, 0);
    ws->target = target->gameObject();
    Weapon* launcher = Gun(Team::Player, false, 1, "MissilePredictive");
    launcher->transform()->SetParent(firer->transform(), false);
    NextFrame();
    launcher->Fire(false);
    HomingMissile* m = FindObjectOfType<HomingMissile>();
    ASSERT_NE(m, nullptr);
    m->speed = 200;
    // The target crosses at 60 u/s; after some frames of leading the missile points ahead of it.
    for (int i = 0; i < 36 && m->live(); ++i) {
        target->transform()->set_position(target->transform()->position() + Vector3{60.0f / 72, 0, 0});
        Frames(1);
    }
    ASSERT_TRUE(m->live());
    EXPECT_EQ(m->missileType, HomingMissile::MissileType::Predictive);
    const Vector3 toTarget = (target->transform()->position() - m->transform()->position()).normalized();
    const Vector3 heading = m->transform()->forward();
    EXPECT_GT(heading.x, toTarget.x);  // aimed ahead of the target, along its motion
}

}  // namespace
