// Explosions, damaging zones, the impact table, the damage effects kept between stages, and the
// shield and charging effects.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "CombatFixture.h"
#include "core/PlayerSaveState.h"
#include "core/RoundRobin.h"
#include "flight/AnimateSpriteSheet.h"
#include "flight/damage/AreaDamage.h"
#include "flight/BillboardLaub.h"
#include "flight/weapons/ChargingEffect.h"
#include "flight/damage/Despawner.h"
#include "flight/damage/Explosion.h"
#include "flight/damage/ImpactManager.h"
#include "flight/damage/Impactable.h"
#include "flight/damage/IonShield.h"
#include "flight/damage/PersistDamageEffects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace plat;

namespace {

// Adds two builders to the combat fixture: a target hull on the Enemies layer and a blast at the
// origin on a layer that meets it.
class ExplosionTest : public test::CombatTest {
protected:
    // The collider radius matters to the results, as a blast measures to the surface: a hull of
    // radius 5 centred at 30 is 25 away.
    static Health* Hull(Vector3 at, float radius = 5, int full = 100) {
        Health* h = Entity("Hull", Team::Enemy, full);
        h->transform()->set_position(at);
        h->gameObject()->set_layer(Layers::NameToLayer("Enemies"));
        h->gameObject()->AddComponent<SphereCollider>()->set_radius(radius);
        return h;
    }
    static Explosion* Blast() {
        GameObject* go = GameObject::Create("Blast");
        go->set_layer(Layers::NameToLayer("EnemyProjectiles"));  // meets the Enemies layer
        return go->AddComponent<Explosion>();
    }
};

TEST_F(ExplosionTest, OneBurstFallingOffWithDistanceOncePerSpawn) {
    Health* near = Hull({0, 0, 30});
    Health* far = Hull({0, 0, 106});  // its surface 101 away
    // Lets the new hulls start and their colliders settle before the blast looks for them.
    NextFrame();
    Explosion* e = Blast();
    e->Explode();
    // The second call must add nothing, or the near hull would have lost 64 at this point.
    e->Explode();  // spent until re-armed
    EXPECT_EQ(near->health, 100 - 32);  // round(0.64 x 50)
    EXPECT_EQ(far->health, 100);
    // This is the call that arms a pooled blast for reuse. The next explosion deals the full 32
    // again, which brings the loss to 64.
    e->OnSpawned();
    e->Explode();
    EXPECT_EQ(near->health, 100 - 64);
}

TEST_F(ExplosionTest, ABlastInACrowdHurtsOnlyTheNearestTen) {
    std::vector<Health*> crowd;
    // Centres run from 10 to 43 in steps of 3 with radius 1, so the hulls do not overlap and their
    // index is also their order by distance. The tenth stands at 37; those at 40 and 43 are
    // spared.
    for (int i = 0; i < 12; ++i) crowd.push_back(Hull({0, 0, 10.0f + 3 * float(i)}, 1));
    NextFrame();
    Blast()->Explode();
    int hurt = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares two conditions, so it fails both when a near hull is spared and when a far one
        // is hurt.
        EXPECT_EQ(crowd[i]->health < 100, i < 10);
        hurt += crowd[i]->health < 100;
    }
    EXPECT_EQ(hurt, 10);
}

TEST_F(ExplosionTest, AZoneDealsItsRateOnAverageAtAnyFrameRate) {
    struct Row {
        float draw, amount;
        int points;
    };
    // The whole part of the amount is always dealt, and the fraction is the chance of one point
    // more: 1.389 gives 2 for a draw of 0.2, below 0.389, and 1 for 0.5. The last row shows that a
    // draw equal to the fraction adds nothing.
    for (const Row& r : {Row{0.1f, 0.139f, 1}, Row{0.5f, 0.139f, 0}, Row{0.2f, 1.389f, 2}, Row{0.5f, 1.389f, 1},
                         Row{0.9f, 2.0f, 2}, Row{0.0f, 0.0f, 0}})
        EXPECT_EQ(AreaDamage::PointsFor(r.amount, r.draw), r.points) << r.amount << " " << r.draw;

    for (float rate : {10.0f, 100.0f}) {
        SCOPED_TRACE(rate);
        // A fixed seed repeats the same draws on each run, so the tolerances below cannot fail by
        // chance from one run to the next.
        AreaDamage::random.get().Seed(7);
        // Enough health to outlast ten seconds at either rate, so the count is not cut short by a
        // death.
        Health* h = Entity("Ship", Team::Enemy, 100000);
        GameObject* zone = GameObject::Create("Zone");
        zone->set_tag("AreaDamage");
        zone->AddComponent<SphereCollider>()->set_isTrigger(true);
        auto* area = zone->AddComponent<AreaDamage>();
        area->damagePerSecond = rate;
        NextFrame();
        // Entered by hand, as the ship has no collider of its own; the zone is recognised through
        // the collider passed in.
        h->OnTriggerEnter(*zone->GetComponent<SphereCollider>());
        int hitFrames = 0, last = h->health;
        // Ten seconds at 72 frames a second, where a rate of 10 comes to 0.139 a frame and 100 to
        // 1.389.
        const int frames = 72 * 10;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            hitFrames += h->health < last;
            last = h->health;
        }
        const int dealt = 100000 - h->health;
        // Allows 8 percent: 100 points give or take 8, or 1000 give or take 80. Rounding each
        // frame would deal nothing at all at the lower rate.
        EXPECT_NEAR(dealt, rate * 10, rate * 10 * 0.08f);  // 72 a second for 100 if rounded per frame
        // 10 a second: a point on about one frame in seven; 100: at least one every frame.
        const float share = float(hitFrames) / float(frames);
        EXPECT_NEAR(share, rate == 10.0f ? 1.0f / 7.2f : 1.0f, 0.02f);
        h->OnTriggerExit(*zone->GetComponent<SphereCollider>());
        // A few frames after leaving, to show that the zone has let go of the ship.
        Frames(5);
        EXPECT_EQ(h->health, last);
        // Both are removed before the next rate is tried, so two zones never work at the same
        // time.
        Destroy(zone);
        Destroy(h->gameObject());
        NextFrame();
    }
}

TEST_F(ExplosionTest, AZoneDropsTheDestroyedAndSoundsWhileOccupied) {
    GameObject* zone = GameObject::Create("Zone");
    auto* sound = zone->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->loop = true;
    sound->clip = AudioClip::Create("buzz", 1);
    auto* area = zone->AddComponent<AreaDamage>();
    area->sound = sound;
    // Exactly one point a frame at 72 frames a second, which takes chance out of the damage below.
    area->damagePerSecond = 72;
    Health* a = Entity("A", Team::Enemy);
    Health* b = Entity("B", Team::Enemy);
    NextFrame();
    EXPECT_FALSE(sound->isPlaying());
    area->StartDamaging(a);
    area->StartDamaging(a);  // once only
    area->StartDamaging(b);
    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    // Two frames cost 2 points. Had the repeated call listed the ship twice, it would stand at 96.
    EXPECT_EQ(a->health, 98);
    // Destroyed while still listed and without a StopDamaging call, so the zone has to notice the
    // dead entry itself.
    Destroy(b->gameObject());
    Frames(2);
    EXPECT_EQ(area->damaging.size(), 1u);
    area->StopDamaging(a);
    // The sound follows occupancy on the next update, so a frame must pass after the last ship
    // leaves.
    Frames(1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(ExplosionTest, TheImpactTableIsSymmetricAndFallsBackToGeneric) {
    using S = Surface;
    // One lookup: a table, a generic effect, the two surfaces and the name expected. The rows go
    // from the most specific match to the least: the pair in either order, then a row with
    // Generic, then the generic effect.
    struct Row {
        const char* what;
        std::vector<Impact> table;
        const char* generic;
        S primary, secondary;
        const char* want;  // nullptr: none
    };
    const Row rows[] = {
        {"the pair's own row", {{S::Bullet, S::Generic, {"BG"}}, {S::Bullet, S::Rock, {"BR"}}}, "G", S::Bullet, S::Rock, "BR"},
        {"a row entered the other way round", {{S::Rock, S::Bullet, {"RB"}}}, "G", S::Bullet, S::Rock, "RB"},
        {"the same row from the rock's side", {{S::Rock, S::Bullet, {"RB"}}}, "G", S::Rock, S::Bullet, "RB"},
        {"the hitter with Generic", {{S::Bullet, S::Generic, {"BG"}}}, "G", S::Bullet, S::Rock, "BG"},
        {"Generic with the higher surface", {{S::IonShield, S::Generic, {"SG"}}}, "G", S::Bullet, S::IonShield,
         "SG"},
        {"a later fallback row wins", {{S::Bullet, S::Generic, {"BG"}}, {S::Generic, S::IonShield, {"SG"}}}, "G",
         S::Bullet, S::IonShield, "SG"},
        // Only the lower surface's row below Generic and the higher one's above it are fallbacks.
        {"the rock's own fallback does not cover a bullet", {{S::Rock, S::Generic, {"RG"}}}, "G", S::Bullet,
         S::Rock, "G"},
        {"a pair row without an effect", {{S::Bullet, S::Rock, {}}}, "G", S::Bullet, S::Rock, "G"},
        {"no row: the generic effect", {{S::Missile, S::Ice, {"MI"}}}, "G", S::Bullet, S::Rock, "G"},
        {"no row and no generic effect", {}, "", S::Bullet, S::Rock, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameObject* go = GameObject::Create("Impacts");
        // Created inactive so that the table is filled before the manager wakes and sorts it.
        go->SetActive(false);
        auto* m = go->AddComponent<ImpactManager>();
        m->effects = r.table;
        m->genericEffect = TemplateRef{r.generic};
        go->SetActive(true);
        NextFrame();  // puts the table in order
        const TemplateRef* got = m->EffectFor(r.primary, r.secondary);
        if (!r.want) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->name, r.want);
        }
        // A second manager in a scene is removed, so this one has to be gone before the next row
        // builds its own.
        Destroy(go);
        NextFrame();
    }
}

TEST_F(ExplosionTest, AnImpactShowsThePooledEffectOfTheHitSurfaceAndNeverMakesMore) {
    GameObject* go = GameObject::Create("Impacts");
    go->SetActive(false);
    auto* m = go->AddComponent<ImpactManager>();
    m->precreateCount = 2;
    // The row is entered as rock and bullet while the impacts below arrive as bullet on rock, so
    // the reversed match is used here too.
    m->effects = {{Surface::Rock, Surface::Bullet, {"ImpactDust"}}};
    m->genericEffect = TemplateRef{"ImpactGeneric"};
    go->SetActive(true);
    GameObject* rock = GameObject::Create("Asteroid");
    GameObject* face = GameObject::Create("Face");
    // The hit lands on a child without a surface of its own; the rock's surface has to be found on
    // its parent.
    face->transform()->SetParent(rock->transform(), false);
    rock->AddComponent<Impactable>()->surface = Surface::Rock;
    Seconds(0.3f);  // the rows registered with the pool
    for (int i = 0; i < 3; ++i) m->OnImpact(Surface::Bullet, face->transform(), {1, 2, 3}, {0, 1, 0});
    const auto dust = FindObjectsOfType<Despawner>();
    int shown = 0;
    for (auto* d : dust) {
        // Other pooled effects may carry a Despawner as well, so they are skipped by name.
        if (d->gameObject()->name().rfind("ImpactDust", 0) != 0) continue;
        ++shown;
        EXPECT_EQ(d->transform()->position(), (Vector3{1, 2, 3}));
        // The effect is turned so that its forward axis points along the surface normal.
        EXPECT_NEAR((d->transform()->forward() - Vector3{0, 1, 0}).magnitude(), 0, 1e-4f);
    }
    EXPECT_EQ(shown, 2);  // the pool's two, the third impact shows nothing
    // Held in a Ref because the object is destroyed during the next frame; the Ref then tests
    // false where a raw pointer would dangle.
    Ref<ImpactManager> second = GameObject::Create("Second")->AddComponent<ImpactManager>();
    NextFrame();
    EXPECT_FALSE(second);  // one per scene
    EXPECT_EQ(ImpactManager::instance, m);
}

TEST_F(ExplosionTest, TheNextStageShowsTheSameDamageWithoutReplayingItsSounds) {
    // The effects sit under a child that carries them, as on the shipped ship.
    auto makeShip = [] {
        Health* h = Entity("Ship", Team::Enemy);
        GameObject* holder = GameObject::Create("DamageEffects");
        holder->transform()->SetParent(h->transform(), false);
        holder->AddComponent<PersistDamageEffects>();
        for (const char* n : {"Smoke", "Sparks", "Fire"}) {
            GameObject* fx = GameObject::Create(n);
            fx->SetActive(false);
            fx->transform()->SetParent(holder->transform(), false);
            for (const char* s : {"Bang", "Hiss"}) {
                GameObject* go = GameObject::Create(s);
                // Built inactive so that the source cannot start before its clip, loop flag and
                // parent are set.
                go->SetActive(false);
                auto* source = go->AddComponent<AudioSource>();
                source->clip = AudioClip::Create(s, 10);
                // Hiss loops and Bang does not. That is the difference the second stage has to
                // respect.
                source->loop = s[0] == 'H';
                go->transform()->SetParent(fx->transform(), false);
                go->SetActive(true);  // still inactive under its effect
            }
            h->damageEffects.push_back(fx);
        }
        // Shares of full health at which another effect comes on. A loss of 30 leaves 0.7, which
        // is under the first mark alone.
        h->damageEffectPercentages = {0.75f, 0.5f, 0.25f};
        return h;
    };
    Health* first = makeShip();
    NextFrame();
    first->OnDamage(30, Team::Enemy, 0);  // past 0.75: one effect on, recorded
    ASSERT_TRUE(PlayerSaveState::current->activeDamageEffects.has_value());
    ASSERT_EQ(PlayerSaveState::current->activeDamageEffects->size(), 1u);
    // The name is read from the save and not assumed, so the test holds whichever of the three
    // effects was picked.
    const std::string shown = PlayerSaveState::current->activeDamageEffects->front();
    EXPECT_TRUE(first->transform()->Find("DamageEffects/" + shown + "/Bang")->GetComponent<AudioSource>()->isPlaying());
    Destroy(first->gameObject());
    NextFrame();

    Health* next = makeShip();
    NextFrame();
    GameObject* fx = next->transform()->Find("DamageEffects/" + shown)->gameObject();
    EXPECT_TRUE(fx->activeSelf());
    // A bang belongs to the moment of damage and stays silent when the effect is restored, while a
    // loop describes a lasting state and has to sound again.
    EXPECT_FALSE(fx->transform()->Find("Bang")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(fx->transform()->Find("Hiss")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(next->damageEffects.size(), 2u);  // the shown one is not switched on again
    next->OnDamage(60, Team::Enemy, 0);        // past 0.5 and 0.25: the other two
    EXPECT_EQ(PlayerSaveState::current->activeDamageEffects->size(), 3u);
}

TEST_F(ExplosionTest, ShieldsAndChargingFollowTheirScripts) {
    GameObject* go = GameObject::Create("Station");
    auto* s = go->AddComponent<IonShield>();
    s->shield = GameObject::Create("Shield");
    s->shield->transform()->SetParent(go->transform(), false);
    // The shield starts switched off, and this is the state in which TurnShieldOn must make it
    // appear.
    s->shield->SetActive(false);
    NextFrame();
    s->TurnShieldOn();
    Frames(36);
    EXPECT_TRUE(s->shield->activeSelf());
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());  // off at start: it does not turn

    GameObject* c = GameObject::Create("Charge");
    auto* visual = c->AddComponent<ParticleSystem>();
    visual->playOnAwake = false;
    visual->startSize = 2;
    auto* hum = c->AddComponent<AudioSource>();
    hum->playOnAwake = false;
    hum->loop = true;
    hum->clip = AudioClip::Create("hum", 1);
    auto* charge = c->AddComponent<ChargingEffect>();
    charge->visual = visual;
    charge->sound = hum;
    // Over one second the size goes from 2 to 6 and the pitch from 0.5 to 1.
    charge->time = 1;
    charge->endSizeMultiplier = 3;
    charge->startPitch = 0.5f;
    NextFrame();
    RoutineScheduler* routines = RoutineScheduler::Current();
    charge->Begin();
    Seconds(0.5f);
    // Counted in the middle of a charge. If the second Begin left the first routine running, the
    // count would rise by one.
    const size_t running = routines->Count();
    charge->Begin();  // starts over, and only one charge runs
    EXPECT_EQ(routines->Count(), running);
    Seconds(1.2f);
    // The tolerance is 12 percent of the growth: 0.48 on a rise of 4. The pitch gets the same
    // share, 0.06 on a rise of 0.5, so a last step just short of the end passes.
    EXPECT_NEAR(visual->startSize, 2 * 3, 2 * 2 * 0.12f);
    EXPECT_NEAR(hum->pitch, 1, 0.06f);
    EXPECT_TRUE(visual->isPlaying() && hum->isPlaying());  // kept playing after the charge
    charge->Off();
    EXPECT_FALSE(visual->isPlaying() || hum->isPlaying());
}

// The fireball: its own copy of the material steps one frame of the sheet at a time, left to
// right and then a row on, wrapping after the last; it starts over from the first frame when
// the pool brings the effect back; and it keeps turned to the camera.
TEST_F(ExplosionTest, AFireballStepsThroughItsSheetFromTheStartAndFacesTheCamera) {
    // Sprite sheet and billboard take their turns from this object, so it must exist before they
    // do.
    GameObject::Create("Effects")->AddComponent<RoundRobin>();
    GameObject* eye = GameObject::Create("Eye");
    eye->set_tag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform()->set_position({40, 0, -100});
    auto shared = std::make_shared<Material>("Fireball");
    GameObject* go = GameObject::Create("Fireball");
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(shared);
    auto* sheet = go->AddComponent<AnimateSpriteSheet>();
    sheet->Columns = 4;
    sheet->Rows = 2;
    sheet->FramesPerSecond = 10;
    go->AddComponent<BillboardLaub>();
    Frames(2);
    ASSERT_NE(r->sharedMaterial(), shared) << "an own copy, so sheets do not share offsets";
    // One frame covers a quarter of the width and half of the height of a 4 x 2 sheet.
    EXPECT_EQ(r->sharedMaterial()->mainTextureScale(), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(r->sharedMaterial()->mainTextureOffset(), (Vector2{0, 0}));
    // The round-robin lists start a second in, with a turn for every member: the second frame.
    Seconds(1.0f);
    // Facing the camera: its forward points at the eye.
    const Vector3 toEye = (eye->transform()->position() - go->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(go->transform()->forward(), toEye), 0.999f);

    std::vector<Vector2> seen;
    // Samples each frame and keeps an offset only when it differs from the last. Nine entries
    // cover the eight frames and the return to the start, and the limit of 90 ends the loop if the
    // sheet stands still.
    for (int i = 0; i < 90 && seen.size() < 9; ++i) {
        const Vector2 o = r->sharedMaterial()->mainTextureOffset();
        if (seen.empty() || !(seen.back() == o)) seen.push_back(o);
        Frames(1);
    }
    ASSERT_EQ(seen.size(), 9u);
    // Begins at the second frame, where the sheet stands by now; after the eighth frame it wraps
    // to (0, 0) and goes on.
    const Vector2 order[9] = {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0, 0.5f}, {0.25f, 0.5f},
                              {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0}, {0.25f, 0}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(seen[size_t(i)].x, order[i].x, 1e-4f) << i;
        EXPECT_NEAR(seen[size_t(i)].y, order[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(shared->mainTextureOffset(), (Vector2{0, 0})) << "the shared material untouched";
    // Moves two or three frames past the second one, away from the first, so that the reset
    // checked below cannot pass by coincidence.
    Seconds(0.25f);
    ASSERT_FALSE(r->sharedMaterial()->mainTextureOffset() == (Vector2{0, 0}));
    // Off and on with no frame between, as when a pool reuses the object: the reset has to happen
    // on enabling, not at the next step.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(r->sharedMaterial()->mainTextureOffset(), (Vector2{0, 0})) << "back from the pool, from the start";
    // Eight frames at 10 a second.
    EXPECT_NEAR(sheet->RunTimeInSeconds(), 0.8f, 1e-6f);
}

}  // namespace

namespace {

using SpriteSheetTest = test::WorldTest;

// A 5 x 5 sheet at 10 frames a second: a step every 0.1 s, a row on every fifth, all 25 frames
// before it starts over (an odd column count, whose fractions do not sum to exactly 1).
TEST_F(SpriteSheetTest, AFiveByFiveSheetStepsEveryTenthOfASecondAndARowEveryFifthStep) {
    GameObject::Create("Effects")->AddComponent<RoundRobin>();
    GameObject* go = GameObject::Create("Sheet");
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(std::make_shared<Material>("Sheet"));
    // Columns, rows and speed are left alone, so the 5 x 5 layout and the rate of 10 are the
    // component's defaults.
    auto* sheet = go->AddComponent<AnimateSpriteSheet>();
    Seconds(1.0f, 0.01f);  // the round-robin lists start a second in
    std::vector<std::pair<double, Vector2>> changes;
    Vector2 last{sheet->offsetX(), sheet->offsetY()};
    // 27 changes take 2.7 s, within the 3 s that 300 frames allow, and go past 25, so the wrap is
    // seen wherever the sheet happened to stand.
    for (int i = 0; i < 300 && changes.size() < 27; ++i) {
        Frames(1, 0.01f);
        const Vector2 o{sheet->offsetX(), sheet->offsetY()};
        // Stores the time with each new offset, so that both the order and the spacing of the
        // steps can be checked.
        if (!(o == last)) changes.emplace_back(double(Time::time), o);
        last = o;
    }
    ASSERT_EQ(changes.size(), 27u);
    // Turns an offset back into a frame number, column plus five times the row: (0.4, 0.2) is 2 +
    // 5 = 7. Rounding absorbs the inexact fifths.
    const int first = int(std::lround(changes[0].second.x * 5)) + 5 * int(std::lround(changes[0].second.y * 5));
    for (size_t k = 0; k < changes.size(); ++k) {
        // Counts on from the first change seen and wraps after 24, so 7 is followed by 8 at (0.6,
        // 0.2).
        const int frame = (first + int(k)) % 25;
        EXPECT_NEAR(changes[k].second.x, float(frame % 5) / 5, 1e-6f) << k;
        EXPECT_NEAR(changes[k].second.y, float(frame / 5) / 5, 1e-6f) << k;
        if (k > 0) {
            // A change is noticed only at a world frame of 0.01 s, so an interval may be off by
            // one such frame; the tolerance is just above that.
            EXPECT_NEAR(changes[k].first - changes[k - 1].first, 0.1, 0.011) << k;
        }
    }
}

}  // namespace
