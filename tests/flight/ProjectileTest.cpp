// The projectile updater's pass, hits and their damage, and the beam and mine kinds.
#include <gtest/gtest.h>

#include <functional>

#include "CombatFixture.h"
#include "ai/AI_Target.h"
#include "flight/projectiles/BeamProjectile.h"
#include "flight/projectiles/BendyMissile.h"
#include "flight/projectiles/BulletScript.h"
#include "flight/weapons/ProjectileSwitcher.h"
#include "ai/SpaceMine.h"
#include "flight/projectiles/StraightProjectile.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"

using namespace plat;

namespace {

// Counts its updates and runs a step of the test inside the pass.
class ProbeProjectile : public Projectile {
public:
    // Counts the passes that moved this probe; the tests compare it to tell "moved this frame"
    // from "skipped" and from "moved twice".
    int updates = 0;
    // An empty function means a plain update; a test fills it with the step it wants run while the
    // updater is in the middle of its list.
    std::function<void()> during;
    void DoUpdate() override {
        ++updates;
        // The exchange empties the field before the call, so a step runs in one update only, even
        // when it despawns and respawns this same probe.
        if (auto f = std::exchange(during, nullptr)) f();
    }
};

// Supplies the probes, hulls and bolts for the tests. Objects are built by hand here, so each
// helper must do in code what a spawn from a pool or a weapon would otherwise set up.
class ProjectileTest : public test::CombatTest {
protected:
    static ProbeProjectile* Probe() {
        auto* p = GameObject::Create("Probe")->AddComponent<ProbeProjectile>();
        // Being spawned is what puts a projectile on the updater's list; adding the component
        // alone does not, as the "Never" object further down relies on.
        p->OnSpawned();
        return p;
    }
    // A ship of a side with a 5-unit sphere on its side's layer.
    static Health* Hull(const char* name, Team team, Vector3 at, const char* layer = "Enemies") {
        Health* h = Entity(name, team);
        h->transform()->set_position(at);
        h->gameObject()->set_layer(Layers::NameToLayer(layer));
        h->gameObject()->AddComponent<SphereCollider>()->set_radius(5);
        h->GetComponent<Enemy>()->radius = 5;
        return h;
    }
    // A bolt of a side from `from` toward +z, as a weapon would place it.
    template <class P = StraightProjectile>
    P* Shoot(Team team, Vector3 from, Health* owner = nullptr, float speed = 200) {
        // Side, owner, speed, place and layer are all set before OnSpawned, so the projectile is
        // complete when it enters the updater's list. The rotation is left as created, which is
        // why the course is +z.
        auto* p = GameObject::Create("Shot")->AddComponent<P>();
        p->team = team;
        p->owner = owner;
        p->speed = speed;
        p->transform()->set_position(from);
        p->gameObject()->set_layer(Weapon::ProjectileLayer(team, false));
        p->OnSpawned();
        return p;
    }
};

TEST_F(ProjectileTest, ChangesDuringThePassWaitForItsEnd) {
    ProjectileUpdater* u = ProjectileUpdater::instance;
    struct Row {
        const char* what;
        std::function<void(ProbeProjectile* a, ProbeProjectile* b)> during;
        // a is spawned before b and so updates first. That makes 0 possible here: a can take b off
        // the list before b's turn comes in the same pass.
        int bUpdatesThisFrame;
        bool aListed, bListed;
    };
    // Declared outside the rows because the last row's lambda captures it by reference; each round
    // clears it so that a probe from an earlier row is not counted.
    ProbeProjectile* late = nullptr;
    const Row rows[] = {
        {"nothing", [](auto*, auto*) {}, 1, true, true},
        {"a recycles itself", [](auto* a, auto*) { a->OnDespawned(); }, 1, false, true},
        {"a recycles b, later in the list: b is not moved again", [](auto*, auto* b) { b->OnDespawned(); }, 0,
         true, false},
        {"a is recycled and spawned again: listed once",
         [](auto* a, auto*) {
             // Leaving and returning within its own update must not leave a second entry for a;
             // the Flying() count below expects two projectiles, not three.
             a->OnDespawned();
             a->OnSpawned();
         },
         1, true, true},
        {"a spawns another: moved first in the next frame", [&](auto*, auto*) { late = Probe(); }, 1, true,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        late = nullptr;
        ProbeProjectile* a = Probe();
        ProbeProjectile* b = Probe();
        a->during = [&, a, b] { r.during(a, b); };
        Frames(1);
        EXPECT_EQ(b->updates, r.bUpdatesThisFrame);
        EXPECT_EQ(u->Contains(a), r.aListed);
        EXPECT_EQ(u->Contains(b), r.bListed);
        // The expected total follows from the row: 0 + 1 + 0 = 1 when a recycles itself, and 1 + 1
        // + 1 = 3 when a spawns another.
        EXPECT_EQ(Flying(), size_t(r.aListed) + size_t(r.bListed) + (late ? 1u : 0u));
        if (late) {
            EXPECT_EQ(late->updates, 0);
            Frames(1);
            EXPECT_EQ(late->updates, 1);
            late->OnDespawned();
        }
        // In the rows where a or b was already recycled this is a second OnDespawned on the same
        // probe, which must change nothing; the list still has to end at zero.
        a->OnDespawned();
        b->OnDespawned();
        EXPECT_EQ(Flying(), 0u);
    }
    Probe();
    u->Remove(GameObject::Create("Never")->AddComponent<ProbeProjectile>());  // never listed: no change
    EXPECT_EQ(Flying(), 1u);
}

TEST_F(ProjectileTest, ABoltNeverHurtsItsOwnShipButReachesAnyOthersHealth) {
    // The hulls stand 30 units apart with a radius of 5, so a bolt flying along +z at one hull's x
    // can meet that hull only.
    Health* shooter = Hull("Shooter", Team::Enemy, {0, 0, 50});
    Health* wingman = Hull("Wingman", Team::Enemy, {30, 0, 50});
    Health* ally = Hull("Ally", Team::Friend, {60, 0, 50}, "Allies");
    Frames(1);
    Shoot(Team::Enemy, {0, 0, 0}, shooter);  // straight into its own ship
    Shoot(Team::Enemy, {30, 0, 0}, shooter);
    Shoot(Team::Player, {60, 0, 0});
    // At 200 units a second the bolts cover 100 units in this time, well past the near faces at z
    // = 45, which they reach after about 0.225 seconds.
    Seconds(0.5f);
    EXPECT_EQ(shooter->health, 100);
    EXPECT_LT(wingman->health, 100);  // its Health decides: enemies may hit each other
    EXPECT_GE(wingman->health, 100 - 7);
    EXPECT_LT(ally->health, 100);
    EXPECT_EQ(missions.friendDamaged.size(), 1u);
    EXPECT_EQ(Flying(), 0u);  // each went back to the pool at its hit
}

TEST_F(ProjectileTest, AStraightBoltKeepsItsCourseABaseProjectileTurns) {
    auto* straight = Shoot(Team::Enemy, {0, 0, 0}, nullptr, 100);
    auto* base = Shoot<Projectile>(Team::Enemy, {0, 0, 0}, nullptr, 100);
    // Both are turned to face +x after spawning. The straight bolt holds the direction it had at
    // spawn, while the base projectile follows its present forward. The cast gives the list a
    // single element type.
    for (auto* p : {static_cast<Projectile*>(straight), base})
        p->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    // One second at 100 units a second is 100 units, in steps of 1 unit; the 1.5 tolerance leaves
    // room for one step more or less.
    Seconds(1, 0.01f);
    EXPECT_NEAR(straight->transform()->position().z, 100, 1.5f);
    EXPECT_NEAR(straight->transform()->position().x, 0, 1e-3f);
    EXPECT_NEAR(base->transform()->position().x, 100, 1.5f);
}

TEST_F(ProjectileTest, ABeamCarriesTheFractionOfItsDamage) {
    Health* ally = Hull("Ally", Team::Friend, {0, 0, 50}, "Allies");
    Frames(1);
    // Speed 0 keeps the beam at its origin, and its range of 100 reaches the hull at 50.
    auto* beam = Shoot<BeamProjectile>(Team::Player, {0, 0, 0}, nullptr, 0);
    beam->damagePerSecond = 25;
    beam->projectileRange = 100;
    Frames(1, 0.02f);  // 0.5 points: no damage yet, but the target is told it is under the beam
    EXPECT_EQ(ally->health, 100);
    EXPECT_EQ(missions.friendDamaged.size(), 1u);
    Frames(1, 0.02f);
    EXPECT_EQ(ally->health, 99);
    EXPECT_EQ(missions.friendDamaged.size(), 2u);
    EXPECT_NEAR(beam->storedDamage, 0, 1e-4f);
    // Each frame adds 25 x 0.02 = 0.5, so two more frames make one further whole point: 99 becomes
    // 98.
    Frames(2, 0.02f);
    EXPECT_EQ(ally->health, 98);
}

TEST_F(ProjectileTest, AMineBlowsUpNearItsTargetAndOtherwiseDriftsToAStop) {
    struct Row {
        float distance;
        bool explodes;
    };
    for (const Row& r : {Row{100, true}, Row{605, false}}) {
        SCOPED_TRACE(r.distance);
        Health* target = Hull("Target", Team::Player, {0, 0, r.distance}, "Player");
        Health* mine = Entity("Mine", Team::Enemy, 20);
        auto* aim = mine->gameObject()->AddComponent<AI_Target>();
        auto* sm = mine->gameObject()->AddComponent<SpaceMine>();
        aim->set_Target(target->gameObject());
        sm->velocity = {1, 0, 0};  // drifting sideways
        Frames(1);
        EXPECT_EQ(!mine->isAlive(), r.explodes);  // 90 units from the surface (radius 5 + 5)
        // An exploded mine switches its own script off, while one that stays out of reach keeps
        // running.
        EXPECT_EQ(!sm->enabled(), r.explodes);
        if (!r.explodes) {
            Seconds(1);
            const Vector3 at = mine->transform()->position();
            EXPECT_EQ(sm->velocity, Vector3::zero());
            // Zero velocity alone would not show that the mine rests, so ten more frames must
            // leave its position unchanged.
            Frames(10);
            EXPECT_EQ(mine->transform()->position(), at);
        }
        // Both go before the next row, with a frame for the removal to happen, so that the second
        // mine does not share the world with the first target.
        plat::Destroy(target->gameObject());
        plat::Destroy(mine->gameObject());
        Frames(1);
    }
}

TEST_F(ProjectileTest, APhysicsRoundDamagesWhatItTouchesAndGoesBackHalfASecondLater) {
    Health* hull = Hull("Hull", Team::Enemy, {0, 0, 50});
    Frames(1);
    // Spawned from the pool rather than created, because the end of the test checks that the round
    // is parked there again.
    GameObject* go = Pool::Instance->ProjectilePool().Spawn(TemplateRef{"Bullet"}, false)->gameObject();
    plat::Destroy(go->GetComponent<StraightProjectile>());  // the same body as a physics round
    Frames(1);
    auto* round = go->AddComponent<BulletScript>();
    round->team = Team::Player;
    round->owner = hull;  // no owner test for physics rounds
    round->OnSpawned();
    EXPECT_FALSE(ProjectileUpdater::instance->Contains(round));  // physics moves it
    Collision c;
    c.collider = hull->GetComponent<Collider>();
    c.gameObject = hull->gameObject();
    // The contact is built by hand and handed over directly, so the result does not depend on a
    // physics step bringing the two bodies together.
    round->OnCollisionEnter(c);
    EXPECT_GE(hull->health, 100 - 7);
    EXPECT_LE(hull->health, 100 - 2);
    // The whole loss is booked to the round's side, whatever amount between 2 and 7 the hit took.
    EXPECT_EQ(hull->damagePerTeam[size_t(Team::Player)], 100 - hull->health);
    // The two waits bracket the half second: still active after 0.4 seconds, gone after 0.6.
    Seconds(0.4f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(go->activeSelf());  // parked in the pool
}

TEST_F(ProjectileTest, ABendyMissileCorkscrewsOneTurnEveryFourFrames) {
    auto* p = Shoot<Projectile>(Team::Enemy, {0, 0, 0}, nullptr, 100);
    p->gameObject()->AddComponent<BendyMissile>();  // 90 degrees a frame about an axis 15 up
    Frames(1);
    const Vector3 f0 = p->transform()->forward();
    Frames(1);
    EXPECT_GT(Vector3::Angle(f0, p->transform()->forward()), 5);
    // With the frame above this makes four since f0 was taken, and 4 x 90 = 360 degrees brings the
    // heading back to f0.
    Frames(3);
    EXPECT_LT(Vector3::Angle(f0, p->transform()->forward()), 0.1f);  // a whole turn
    EXPECT_GT(p->transform()->position().z, 0);                      // and on along its mean course
}

TEST_F(ProjectileTest, TheSwitcherShowsTheLookOfTheEffectQuality) {
    struct Row {
        int quality;
        bool withMedium;
        int shown;  // 0 low, 1 medium, 2 high
    };
    // The third row is the fallback: medium quality with no medium look assigned shows the high
    // one.
    for (const Row& r : {Row{0, true, 0}, Row{1, true, 1}, Row{1, false, 2}, Row{2, true, 2}}) {
        SCOPED_TRACE(testing::Message() << r.quality << r.withMedium);
        Config::effectQuality = r.quality;
        GameObject* go = GameObject::Create("Shot");
        // Kept inactive while the looks are assigned, so that the switcher finds them in place
        // when the object is activated.
        go->SetActive(false);
        auto* s = go->AddComponent<ProjectileSwitcher>();
        GameObject* looks[3] = {GameObject::Create("Low"), GameObject::Create("Medium"),
                                GameObject::Create("High")};
        s->lowQuality = looks[0];
        if (r.withMedium) s->mediumQuality = looks[1];
        s->highQuality = looks[2];
        go->SetActive(true);
        for (int i = 0; i < 3; ++i) {
            // This look was never given to the switcher, so its active state says nothing about
            // the choice.
            if (i == 1 && !r.withMedium) continue;
            EXPECT_EQ(looks[i]->activeSelf(), i == r.shown) << i;
        }
    }
}

}  // namespace
