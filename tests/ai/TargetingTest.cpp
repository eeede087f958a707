/*
 * Builds small scenes of ships and checks how AI pilots pick a target, lead it and decide to fire.
 * Picking is tested by calling Pick directly and by letting its routine run. Leading is tested
 * first through the static Predict, then through a live AI_Target, and firing through an armed
 * ship whose AI_Firing counts its shots. The order is set up, run frames, then read back: the
 * components act on a change in their own updates, so a check made before a frame has run would
 * see the old state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>

#include "ai/AI_Firing.h"
#include "ai/AI_PickTarget.h"
#include "ai/AiFixture.h"
#include "ai/AiMarker.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"

using namespace plat;
using aitest::AiTest;

namespace {

// Radians per degree (pi / 180), because std::sin and std::cos take radians.
constexpr float kDeg = 0.017453292519943295f;

class TargetingTest : public AiTest {
protected:
    // An armed ship at the origin facing +z: a gun on a child, reaching 1000 units.
    AI_Firing* Shooter(Team team) {
        GameObject* s = Ship("Shooter", team, Vector3::zero());
        auto* ws = s->AddComponent<WeaponSystem>();
        GameObject* gun = GameObject::Create("Gun");
        gun->transform()->SetParent(s->transform(), false);
        auto* weapon = gun->AddComponent<Weapon>();
        weapon->projectileRange = 1000;
        weapon->projectileSpeed = 400;
        auto* firing = s->AddComponent<AI_Firing>();
        Frames(1);  // the weapon system fits its own set at start; this gun is set by hand after it
        ws->instantiatedPrimaryWeapon = weapon;
        return firing;
    }
    // Gives a point in the horizontal plane at a bearing from +z, positive toward +x. Off(4, 300)
    // is about (20.9, 0, 299.3).
    static Vector3 Off(float degreesRight, float distance) {
        return Vector3{std::sin(degreesRight * kDeg), 0, std::cos(degreesRight * kDeg)} * distance;
    }
};

TEST_F(TargetingTest, AnEnemyWithoutATargetTakesThePlayerAndAnAllyDoesNot) {
    GameObject* player = Player({0, 0, -500});
    GameObject* enemy = Ship("Enemy", Team::Enemy, {100, 0, 0});
    GameObject* ally = Ship("Ally", Team::Friend, {-100, 0, 0});
    Frames(1);
    // Nothing in this test calls Pick or set_Target, so the player arrives as a default within the
    // one frame, and only for the enemy side.
    EXPECT_EQ(enemy->GetComponent<AI_Target>()->Target(), player);
    EXPECT_EQ(ally->GetComponent<AI_Target>()->Target(), nullptr);
}

TEST_F(TargetingTest, PickersTakeTheNearestOpposingEntityByTheirSide) {
    GameObject* player = Player({0, 0, 900});
    GameObject* ally = Ship("Ally", Team::Friend, {0, 0, 500});
    GameObject* enemy = Ship("Enemy", Team::Enemy, {0, 0, 300});
    GameObject* bot = Ship("Other bot", Team::OtherPlayer, {0, 0, 700});
    GameObject* torpedo = Ship("Torpedo", Team::OtherPlayer, {0, 0, 10});
    // At 10 units it would win the Enemy row and the onlyPlayers row if torpedoes counted as
    // targets.
    torpedo->GetComponent<Enemy>()->enemyType = EnemyType::Torpedo;
    // A friendly crystal formation, nearer than the ally: scenery, not a fighter's target.
    GameObject* crystal = Ship("Crystal", Team::Friend, {0, 0, 15});
    crystal->GetComponent<Enemy>()->enemyType = EnemyType::VolatileResource;
    GameObject* hidden = Ship("Hidden", Team::Player, {0, 0, 20});
    Ref<GameObject> marker;  // another ship's evade marker, nearest of all: nobody's enemy
    AiMarker::Activate(marker, "Evade Target")->transform()->set_position({0, 0, 5});
    struct Row {
        Team team;
        bool onlyPlayers;
        GameObject* expected;
    };
    // Seen from the origin the real candidates stand at 300 (enemy), 500 (ally), 700 (bot) and 900
    // (player). An Enemy picker therefore takes the ally. With onlyPlayers the bot wins although
    // it shares the picker's team, and although the enemy is nearer.
    const Row rows[] = {
        {Team::Enemy, false, ally},        {Team::Friend, false, enemy},   {Team::Player, false, enemy},
        {Team::OtherPlayer, false, enemy}, {Team::OtherPlayer, true, bot},
    };
    Frames(1);
    // Switched off only after a frame in which it was active, so the picker has to pass over an
    // entity that was live before. At 20 units it would otherwise beat the ally.
    hidden->SetActive(false);
    for (const Row& r : rows) {
        GameObject* picker = Ship("Picker", r.team, {0, 0, 0});
        auto* pick = picker->AddComponent<AI_PickTarget>();
        pick->onlyPlayers = r.onlyPlayers;
        Frames(1);
        pick->Pick();
        EXPECT_EQ(picker->GetComponent<AI_Target>()->Target(), r.expected)
            << int(r.team) << (r.onlyPlayers ? " onlyPlayers" : "");
        // Removed at once, because a leftover picker at distance 0 could become the nearest
        // opponent of the next row's picker.
        DestroyImmediate(picker);
    }
    (void)player;
}

TEST_F(TargetingTest, ANeutralPickerStopsPickingAndKeepsTheTargetItWasGiven) {
    // Nearer than the given target, so a pick that went ahead without a rule for the neutral side
    // would show up as a changed target.
    GameObject* enemy = Ship("Enemy", Team::Enemy, {0, 0, 300});
    GameObject* given = Ship("Given", Team::Friend, {0, 0, 900});
    GameObject* picker = Ship("Picker", Team::Neutral, {0, 0, 0});
    auto* pick = picker->AddComponent<AI_PickTarget>();
    picker->GetComponent<AI_Target>()->set_Target(given);
    Seconds(6);  // the routine's first pick comes within its first second, more would follow
    EXPECT_EQ(picker->GetComponent<AI_Target>()->Target(), given) << "a script's target is not dropped";
    EXPECT_TRUE(log.Contains("the side rule for team")) << "the unhandled side is reported";
    // Called by hand, the failure reaches the caller as an exception. When the routine ran into it
    // above, it ended in the log and the frames went on.
    EXPECT_THROW(pick->Pick(), std::logic_error);
    (void)enemy;
}

TEST_F(TargetingTest, AScanningTurretWithNothingToShootSweepsPointsFarAhead) {
    GameObject* turret = Ship("Turret", Team::Enemy, {0, 0, 0});
    auto* pick = turret->AddComponent<AI_PickTarget>();
    pick->scanForEnemies = true;
    Seconds(0.2f);  // the cached tables are filled
    Vector3 previous;
    for (int i = 0; i < 3; ++i) {
        pick->Pick();
        GameObject* scan = turret->GetComponent<AI_Target>()->Target();
        ASSERT_NE(scan, nullptr);
        EXPECT_EQ(scan->name(), "Fake Turret Target");
        const Vector3 p = scan->transform()->position();
        EXPECT_FLOAT_EQ(p.z, 10000);
        EXPECT_GE(p.y, 0);  // 0.25 u.y + 0.25: never below the horizon
        // Compares neighbouring picks only: the sweep has to move on each time, but may come back
        // to an earlier point.
        EXPECT_NE(p, previous);
        previous = p;
    }
}

TEST_F(TargetingTest, PredictionBlendsTowardTheInterceptPoint) {
    // A target 100 ahead crossing at 10 u/s against shots at 100 u/s: |(10t, 0, 100)| = 100t.
    const Vector3 q = AI_Target::Predict({0, 0, 0}, {0, 0, 100}, {-0.1f, 0, 100}, 0.01f, 100);
    // Squaring the equation gives 100t² + 10000 = 10000t², so t² = 10000 / 9900, t is about 1.005
    // and the intercept lies near x = 10.05.
    const float t = std::sqrt(10000.0f / 9900.0f);
    EXPECT_NEAR(q.x, 10 * t, 1e-2f);
    EXPECT_NEAR(q.z, 100, 1e-3f);
    // Faster than the shot and running away: no intercept, aim at the target itself.
    EXPECT_EQ(AI_Target::Predict({0, 0, 0}, {0, 0, 100}, {0, 0, 99}, 0.001f, 100), (Vector3{0, 0, 100}));

    GameObject* ship = Ship("AI", Team::Friend, {0, 0, 0});
    auto* ai = ship->GetComponent<AI_Target>();
    GameObject* target = GameObject::Create("Crossing");
    target->transform()->set_position({0, 0, 100});
    ai->set_Target(target);
    ai->prediction = 0.5f;
    ai->projectileSpeed = 100;
    // Gives the component a first position to remember. The target's velocity comes from the
    // difference between two frames, so the move has to follow in a later one.
    Frames(1);
    // Has to match the step that Frames uses, otherwise a move of 10 * dt in one frame would not
    // read as 10 u/s.
    const float dt = 1.0f / 72;
    target->transform()->set_position({10 * dt, 0, 100});
    Frames(1);
    const Vector3 p{10 * dt, 0, 100};
    const Vector3 full = AI_Target::Predict({0, 0, 0}, p, {0, 0, 100}, dt, 100);
    // A prediction of 0.5 lands half way between the target and the full intercept: x is about
    // 0.14 and 10.19, so the aim point is near 5.2.
    EXPECT_NEAR(ai->predictedPosition.x, (p.x + full.x) / 2, 1e-3f);
    // Makes the half-way check meaningful: with hardly any lead, it would pass whatever the blend
    // did.
    EXPECT_GT(full.x - p.x, 9);
    ai->prediction = 0;
    Frames(1);
    EXPECT_EQ(ai->predictedPosition, p);
}

TEST_F(TargetingTest, AnAlignedShotWaitsForAClearLine) {
    AI_Firing* firing = Shooter(Team::Friend);
    GameObject* enemy = Ship("Enemy", Team::Enemy, Off(4, 300));
    firing->GetComponent<AI_Target>()->set_Target(enemy);
    // Stands straight down the barrel at half the enemy's distance. The enemy, 4 degrees to the
    // side, still counts as aligned, so only this ship holds the shot back.
    GameObject* ally = Ship("Ally in the way", Team::Friend, {0, 0, 150});
    Frames(3);
    EXPECT_EQ(firing->ShotsFired(), 0);
    EXPECT_TRUE(firing->InRange());
    EXPECT_TRUE(firing->Blocked());
    DestroyImmediate(ally);
    Frames(1);
    EXPECT_FALSE(firing->Blocked());  // decided again at every aligned step
    EXPECT_EQ(firing->ShotsFired(), 1);
    // Out of range: no shot (the aim point follows a frame later).
    enemy->transform()->set_position(Off(4, 1200));
    Frames(1);
    // Counted after the first frame, which may still fire at the old aim point. The next frame is
    // the one that must add nothing.
    const int shots = firing->ShotsFired();
    Frames(1);
    EXPECT_FALSE(firing->InRange());
    EXPECT_EQ(firing->ShotsFired(), shots);
    // The fitted weapon's speed feeds the lead.
    EXPECT_EQ(firing->GetComponent<AI_Target>()->projectileSpeed, 400);
}

TEST_F(TargetingTest, AnOpponentCrossingTheBarrelIsShotEvenWhenTheTargetIsNotAligned) {
    AI_Firing* firing = Shooter(Team::Friend);
    GameObject* enemy = Ship("Enemy", Team::Enemy, Off(20, 300));
    firing->GetComponent<AI_Target>()->set_Target(enemy);
    Frames(2);
    EXPECT_EQ(firing->ShotsFired(), 0);
    // The enemy is 300 units away and the gun reaches 1000, so distance alone does not make
    // InRange true: being 20 degrees off the barrel keeps it false.
    EXPECT_FALSE(firing->InRange());
    GameObject* crossing = Ship("Crossing enemy", Team::Enemy, {0, 0, 400});
    Frames(1);
    EXPECT_EQ(firing->ShotsFired(), 1);
    // An ally on the barrel is no opportunity.
    crossing->GetComponent<Enemy>()->team = Team::Friend;
    // Changed together with the team, so that both agree whichever of them a check reads.
    crossing->set_layer(LayerMask::NameToLayer("Allies"));
    Frames(1);
    EXPECT_EQ(firing->ShotsFired(), 1);
}

TEST_F(TargetingTest, AnEvadeMarkerIsSteeredTowardButNeverShot) {
    AI_Firing* firing = Shooter(Team::Enemy);
    Ref<GameObject> markerRef;
    GameObject* marker = AiMarker::Activate(markerRef, "Evade Target");
    // Dead ahead and well within the gun's 1000 units, so neither alignment nor range explains the
    // missing shot.
    marker->transform()->set_position({0, 0, 100});
    firing->GetComponent<AI_Target>()->set_Target(marker);
    Ship("Ally on the barrel", Team::Friend, {0, 0, 200});  // not even an opportunity then
    Frames(3);
    EXPECT_EQ(firing->ShotsFired(), 0);
}

}  // namespace
