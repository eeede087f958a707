/*
 * Puts ships into states of an animator controller whose behaviours fly manoeuvres, then reads
 * back the ship's target, its steering flag and its engine requests. Tests build their ships
 * through the fixture, which gives each one the controller held at that moment, and step a frame
 * so the components start. They then force a state with Play or fire the "Again" trigger, and step
 * again before checking, since a state takes effect only as frames run. All but the last test use
 * the small JSON graph below; the last one loads the fighter's own asset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "ai/AI_Randomiser.h"
#include "ai/AI_Steering.h"
#include "ai/AiFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/SphereCollider.h"

using namespace plat;
using aitest::AiTest;

namespace {

// Pursue has an unconditional exit at time 0, so it falls back to Idle at once. Evade and Retreat
// wait for "Again" unless their behaviour moves the ship on. Jink, Barrel Roll and Boost Away have
// no transitions, which lets a test hold a ship there for as long as it needs.
const char* kStates = R"({
  "parameters": [{"name": "DistanceFromPlayer"}, {"name": "AngleToPlayer"}, {"name": "PlayerAngleToMe"},
                 {"name": "AllowEvade", "type": "Bool", "default": true}, {"name": "Killed", "type": "Trigger"},
                 {"name": "Again", "type": "Trigger"}],
  "layers": [{"states": [
    {"name": "Idle", "transitions": [{"to": "Choose", "conditions": [{"parameter": "Again"}]}]},
    {"name": "Choose", "length": 0.01, "behaviours": ["AI_Choose"]},
    {"name": "Pursue", "behaviours": ["AI_Pursue"], "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0}]},
    {"name": "Evade", "length": 100, "behaviours": ["AI_Evade"], "transitions": [{"to": "Idle", "conditions": [{"parameter": "Again"}]}]},
    {"name": "Jink", "behaviours": ["AI_Jink"]},
    {"name": "Barrel Roll", "behaviours": ["AI_BarrelRoll"]},
    {"name": "Boost Away", "behaviours": ["AI_BoostAway"]},
    {"name": "Retreat", "behaviours": ["AI_FlyToDistanceFromTarget"], "transitions": [{"to": "Idle", "conditions": [{"parameter": "Again"}]}]},
    {"name": "Dead"}]}]})";

class ManoeuvreTest : public AiTest {
protected:
    // EXPECT rather than ASSERT, because a gtest ASSERT returns from the function and cannot be
    // used in a constructor. The error list may be empty even on failure, hence the guard before
    // front().
    ManoeuvreTest() {
        std::vector<std::string> errors;
        controller = AnimatorController::FromJson("Test manoeuvres", Json::parse(kStates), errors);
        EXPECT_TRUE(controller) << (errors.empty() ? "" : errors.front());
    }
    // The controller is read at the time of the call, so a test that replaces it must do so first.
    // Setting avoidDistance to 0 keeps ships placed close together from disturbing the requests
    // under test; bigAvoidDistance is left alone, and the asteroid test depends on that.
    GameObject* Pilot(const std::string& name, Team team, Vector3 pos) {
        GameObject* s = Ship(name, team, pos);
        s->AddComponent<AI_Steering>()->avoidDistance = 0;
        s->AddComponent<Animator>()->set_controller(controller);
        return s;
    }
    // Dereferences without a check, so it and In() are for ships made by Pilot, not for those made
    // by plain Ship.
    static Animator& Anim(GameObject* s) { return *s->GetComponent<Animator>(); }
    static bool In(GameObject* s, const char* state) {
        return Anim(s).GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static GameObject* TargetOf(GameObject* s) { return s->GetComponent<AI_Target>()->Target(); }

    std::shared_ptr<const AnimatorController> controller;
};

// Each round goes from Idle through Choose to a result. A round that got stuck in Choose would
// count for neither side, which the sum of 400 catches.
TEST_F(ManoeuvreTest, ChooseGoesToPursueThreeTimesInFour) {
    GameObject* s = Pilot("AI", Team::Friend, {0, 0, 0});
    Frames(1);
    int pursue = 0, evade = 0;
    for (int i = 0; i < 400; ++i) {
        // Evade is the one outcome that does not return by itself, so it is released before the
        // next draw.
        if (In(s, "Evade")) {  // back to idle first
            Anim(s).SetTrigger("Again");
            Frames(2);
        }
        ASSERT_TRUE(In(s, "Idle"));
        Anim(s).SetTrigger("Again");
        Frames(3);
        pursue += In(s, "Pursue") || In(s, "Idle") ? 1 : 0;  // a pursuit goes straight back to idle
        evade += In(s, "Evade") ? 1 : 0;
    }
    EXPECT_EQ(pursue + evade, 400);
    // The spread of a 0.75 share over 400 draws is sqrt(0.75 * 0.25 / 400), about 0.022, so the
    // tolerance is three deviations: roughly 274 to 326 pursuits pass.
    EXPECT_NEAR(pursue / 400.0, 0.75, 0.065);
}

TEST_F(ManoeuvreTest, PursuitFallsBackOnThePlayerOnlyForEnemies) {
    GameObject* player = Player({0, 0, 500});
    GameObject* enemy = Pilot("Enemy", Team::Enemy, {0, 0, 0});
    GameObject* ally = Pilot("Ally", Team::Friend, {10, 0, 0});
    Frames(1);
    // Cleared after the first frame, so that nothing picked up at the start can stand in for the
    // fallback.
    enemy->GetComponent<AI_Target>()->set_Target(nullptr);
    for (GameObject* s : {enemy, ally}) Anim(s).Play("Pursue");
    Frames(1);
    EXPECT_EQ(TargetOf(enemy), player);
    EXPECT_EQ(TargetOf(ally), nullptr);
    // Even with no target the pursuit switches the steering on.
    EXPECT_TRUE(ally->GetComponent<AI_Steering>()->flyToTargetLocation);
}

TEST_F(ManoeuvreTest, AnEvaderFleesItsTargetUntilHitThenBreaksAndTakesItsTargetBack) {
    // The player lies along +z and the enemy along +x, so fleeing the wrong one would show as a
    // marker toward -z instead of -x.
    Player({0, 0, 1000});
    GameObject* ally = Pilot("Ally", Team::Friend, {0, 0, 0});
    GameObject* enemy = Ship("Enemy", Team::Enemy, {100, 0, 0});
    ally->GetComponent<AI_Target>()->set_Target(enemy);
    Frames(1);
    Anim(ally).Play("Evade");
    Frames(2);
    ASSERT_TRUE(In(ally, "Evade"));
    GameObject* marker = TargetOf(ally);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "Evade Target");
    EXPECT_EQ(marker->GetComponent<Enemy>()->enemyType, EnemyType::EvadeTarget);
    // Straight away from the enemy it fights, not from the player.
    const Vector3 away = (marker->transform()->position() - enemy->transform()->position()).normalized();
    EXPECT_NEAR(away.x, -1, 1e-3f);
    Seconds(4.9f);
    EXPECT_TRUE(In(ally, "Evade"));  // at least 5 s unhit
    // A Ref reads as false once its object is destroyed, so the later check can tell a parked
    // marker from a deleted one.
    Ref<GameObject> markerRef(marker);
    // Losing health is what counts as a hit; no collision or shot is needed.
    ally->GetComponent<Health>()->health -= 5;
    Frames(2);
    EXPECT_TRUE(In(ally, "Jink") || In(ally, "Barrel Roll"));
    EXPECT_EQ(TargetOf(ally), enemy);
    ASSERT_TRUE(markerRef);
    EXPECT_FALSE(markerRef->activeSelf());  // parked for the next manoeuvre
    // A second evasion must reuse the same marker object and wake it, not create another.
    Anim(ally).Play("Evade");
    Frames(2);
    EXPECT_EQ(TargetOf(ally), markerRef.get());
    EXPECT_TRUE(markerRef->activeSelf());
}

TEST_F(ManoeuvreTest, UnhitAnEvaderBreaksWithinTwentySecondsAndKeepsANewTarget) {
    GameObject* ally = Pilot("Ally", Team::Friend, {0, 0, 0});
    GameObject* enemy = Ship("Enemy", Team::Enemy, {100, 0, 0});
    GameObject* other = Ship("Other", Team::Enemy, {-100, 0, 0});
    ally->GetComponent<AI_Target>()->set_Target(enemy);
    Frames(1);
    Anim(ally).Play("Evade");
    Frames(2);
    // On leaving Evade the old target is put back only if the marker is still the target. Here it
    // is not, so the enemy must not overwrite this choice.
    ally->GetComponent<AI_Target>()->set_Target(other);  // a script retargets it meanwhile
    Seconds(20.1f);
    EXPECT_FALSE(In(ally, "Evade"));
    EXPECT_EQ(TargetOf(ally), other);
}

TEST_F(ManoeuvreTest, RetreatGoesFarBeyondTheTargetsSurfaceAndNeedsATarget) {
    GameObject* ally = Pilot("Ally", Team::Friend, {0, 0, 0});
    GameObject* enemy = Ship("Enemy", Team::Enemy, {0, 0, 200});
    enemy->GetComponent<Enemy>()->radius = 50;
    Frames(1);
    Anim(ally).Play("Retreat");  // no target yet: nothing to retreat from, and no failure
    Frames(2);
    EXPECT_EQ(TargetOf(ally), nullptr);
    // Returns to Idle, so that the next Play enters Retreat afresh, now with a target.
    Anim(ally).SetTrigger("Again");
    Frames(2);
    ally->GetComponent<AI_Target>()->set_Target(enemy);
    Anim(ally).Play("Retreat");
    Frames(2);
    GameObject* marker = TargetOf(ally);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "Retreat Target");
    // The ship is on the -z side of the enemy, so the point lies that way: 200 less the radius of
    // 50 is the near surface at 150, and 3000 beyond it is -2850.
    EXPECT_NEAR(marker->transform()->position().z, 200 - 50 - 3000, 1e-2f);
    Anim(ally).SetTrigger("Again");
    Frames(2);
    EXPECT_EQ(TargetOf(ally), enemy);
}

TEST_F(ManoeuvreTest, AJinkTurnsByFiveTimesItsRandomPointAndItsShipsMultiplier) {
    GameObject* plain = Pilot("Plain", Team::Friend, {0, 0, 0});
    GameObject* strong = Pilot("Strong", Team::Friend, {0, 100, 0});
    auto* r = strong->AddComponent<AI_Randomiser>();
    // The randomiser stays on its ship only when jink is set, so r remains valid for the checks
    // below.
    r->jink = true;
    r->jinkMin = 2;
    r->jinkMax = 3;
    Seconds(0.2f);  // the cached tables are filled
    ASSERT_GE(r->jinkMultiplier, 2);
    ASSERT_LE(r->jinkMultiplier, 3);
    for (GameObject* s : {plain, strong}) {
        for (int i = 0; i < 2; ++i) {  // every jink of the ship, not only its first
            // The strong ship gets a smaller point to keep its request below 1: 0.02 * 5 * 3 is
            // 0.3 at most, where 0.1 would give 1.5.
            const Vector2 point = s == strong ? Vector2{0.02f, -0.01f} : Vector2{0.1f, -0.05f};
            // Overwrites the table entry that will be drawn next, which makes the random jink
            // predictable. It has to happen right before Play.
            cached->circles.array[cached->circles.next] = point;
            Anim(s).Play("Jink");
            Frames(2);  // entered, then updated
            auto* e = s->GetComponent<Engine>();
            // The expected values are written for the plain ship, 0.1 * 5 = 0.5. The factor 0.2 is
            // the ratio of the two points, 0.02 / 0.1.
            const float m = s == strong ? r->jinkMultiplier * 0.2f : 1.0f;
            EXPECT_NEAR(e->requested_yaw, 0.5f * m, 1e-5f);
            EXPECT_NEAR(e->requested_pitch, -0.25f * m, 1e-5f);
            EXPECT_EQ(e->requested_speed_percentage, 1);
            EXPECT_FALSE(s->GetComponent<AI_Steering>()->flyToTargetLocation);
            // Leaves Jink so that the next round enters it again and draws a new point.
            Anim(s).Play("Boost Away");
            Frames(1);
        }
    }
}

// A boost, or a jink that happens to point straight on, toward an asteroid on the ship's course:
// the big-mass avoidance goes on top of the manoeuvre's own requests, whether the ship's engine
// runs before or after the scheduler in the frame (a ship placed in a scene before the scheduler
// runs first). The last row shows that the course hits the rock when nothing avoids it.
TEST_F(ManoeuvreTest, AJinkOrABoostStillTurnsAwayFromAnAsteroidAhead) {
    GameObject* rock = GameObject::Create("Rock");
    rock->set_layer(LayerMask::NameToLayer("BigMass"));
    // The centre is 40 to the side and the radius is 60, so a straight course along +z passes
    // through the rock.
    rock->transform()->set_position({40, 0, 300});
    rock->AddComponent<SphereCollider>()->set_radius(60);
    GameObject* behind = Ship("Behind", Team::Enemy, {0, 0, -3000});
    struct Row {
        const char* state;
        bool schedulerLast, avoid;
    };
    const Row rows[] = {{"Boost Away", false, true}, {"Boost Away", true, true}, {"Jink", false, true},
                        {"Jink", true, true},        {"Boost Away", false, false}};
    for (const Row& r : rows) {
        GameObject* s = Pilot("AI", Team::Friend, {0, 0, 0});
        s->GetComponent<AI_Target>()->set_Target(behind);
        if (!r.avoid) s->GetComponent<AI_Steering>()->bigAvoidDistance = 0;
        auto* e = s->GetComponent<Engine>();
        e->maxForwardSpeed = e->speed = 120;  // the fighter's
        e->yawRate = e->pitchRate = 60;
        Frames(1);
        if (r.schedulerLast) {  // behind the ship's engine in the frame
            scheduler->set_enabled(false);
            scheduler->set_enabled(true);
        }
        // A zero point makes the jink ask for no turn of its own, so what turns the ship is the
        // avoidance.
        cached->circles.array[cached->circles.next] = Vector2{0, 0};
        Anim(s).Play(r.state);
        float nearest = 1e9f;
        for (int f = 0; f < 4 * 72; ++f) {
            Frames(1);
            ASSERT_TRUE(In(s, r.state));
            // Distance from the ship's centre to the rock's surface, negative inside it; flying
            // straight on would reach 40 - 60 = -20.
            nearest = std::min(nearest, (s->transform()->position() - rock->transform()->position()).magnitude() - 60);
        }
        const std::string row = std::string(r.state) + (r.schedulerLast ? ", scheduler last" : "") +
                                (r.avoid ? "" : ", no avoidance");
        if (r.avoid) {
            EXPECT_GT(nearest, 3.5f) << row;  // its radius and half a unit
            EXPECT_LT(s->transform()->forward().x, -0.2f) << row;  // turned left, away from it
        } else {
            EXPECT_LT(nearest, 3.0f) << row;
        }
        std::printf("[ avoid    ] %s: nearest %.1f\n", row.c_str(), double(nearest));
        // Removed at once, so the next row's ship starts at the origin alone.
        DestroyImmediate(s);
    }
}

TEST_F(ManoeuvreTest, TheFighterAssetLeadsFromKilledToDeadAndBreaksOffLongPursuits) {
    std::vector<std::string> errors;
    auto fighter = AnimatorController::Load("Fighter AI", errors);
    ASSERT_TRUE(fighter) << (errors.empty() ? "" : errors.front());
    // Must come before Pilot, which hands this member to the ship.
    controller = fighter;
    GameObject* enemy = Pilot("Enemy", Team::Enemy, {0, 0, 0});
    GameObject* target = Ship("Target", Team::Friend, {0, 0, 2000});
    enemy->GetComponent<AI_Target>()->set_Target(target);
    enemy->GetComponent<Engine>()->maxForwardSpeed = 0;  // holds its distance
    Seconds(0.5f);
    if (In(enemy, "Evade")) {  // one in four starts evading
        Anim(enemy).Play("Pursue");
        Frames(2);
    }
    ASSERT_TRUE(In(enemy, "Pursue"));
    // Nothing is triggered here: the asset itself has to end a pursuit that has gone on this long.
    Seconds(14.2f);
    EXPECT_TRUE(In(enemy, "Retreat"));
    // Only the health is changed; the way to Dead has to follow from that.
    enemy->GetComponent<Health>()->health = 0;
    Frames(2);
    EXPECT_TRUE(In(enemy, "Dead"));
}

}  // namespace
