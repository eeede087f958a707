/*
 * Steps ships that carry AI helper components and checks their effect on the target, the steering
 * and other components. Path and turn reports travel through the static Missions::instance to the
 * current mission's stage, whose events raise the fixture's counters. Path tests build route and
 * ship together with Follower before the first frame, so the follower starts with its path already
 * set. The remaining tests add their components directly and read them back after a frame or two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/AI_Firing.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_Mining.h"
#include "ai/manoeuvres/AI_Path.h"
#include "ai/AI_PickTarget.h"
#include "ai/AI_Randomiser.h"
#include "ai/manoeuvres/AI_RollBellyTowardsNearest.h"
#include "ai/AI_Steering.h"
#include "ai/manoeuvres/AI_TurnTo.h"
#include "ai/AiFixture.h"
#include "ai/BulkAiActions.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/animation/Animator.h"

using namespace plat;
using aitest::AiTest;

namespace {

// A current mission whose stage counts the AI's reports.
class PathTest : public AiTest {
protected:
    // The stage has to be added before currentStage() is taken, and the listeners are attached to
    // that one stage. They capture this, which is sound because the mission is a member and dies
    // with the fixture.
    PathTest() {
        mission.AddNextStage(std::make_unique<MissionStage>());
        missions.currentMission = &mission;
        Missions::instance = &missions;
        MissionStage* stage = mission.currentStage();
        stage->onAiPathTravelled.AddPermanent([this](AI_FollowPath*) { ++travelled; });
        stage->onAiPathComplete.AddPermanent([this](AI_FollowPath* f) {
            ++completed;
            completedAt = Time::time;
            EXPECT_EQ(f, follower);
        });
        stage->onAiTurnComplete.AddPermanent([this](AI_TurnTo*) { ++turned; });
    }
    // The static pointer would otherwise outlive the member it points to and leave the next test
    // with a dangling instance.
    ~PathTest() override { Missions::instance = nullptr; }

    // Each point is a separate object that the path refers to by transform, in the order given.
    // The ship's place is independent of the route, so a test can start it far off or already at
    // the end.
    AI_FollowPath* Follower(Vector3 shipAt, std::initializer_list<Vector3> points) {
        GameObject* route = GameObject::Create("Route");
        auto* path = route->AddComponent<AI_Path>();
        for (Vector3 p : points) {
            GameObject* pt = GameObject::Create("Point");
            pt->transform()->set_position(p);
            path->path.push_back(Ref<Transform>(pt->transform()));
        }
        ship = Ship("Follower", Team::Friend, shipAt);
        ship->AddComponent<AI_Steering>();
        follower = ship->AddComponent<AI_FollowPath>();
        follower->path = path;
        return follower;
    }

    Missions missions;
    Mission mission;
    // Both stay null in tests that never call Follower.
    GameObject* ship = nullptr;
    AI_FollowPath* follower = nullptr;
    int travelled = 0, completed = 0, turned = 0;
    double completedAt = 0;
};

// The first point is 1500 units off, too far for progress along the route to begin: the path
// target stays at that point while the ship is steered toward it.
TEST_F(PathTest, AShipFarFromThePathPointWaits) {
    Follower({0, 0, 0}, {{0, 0, 1500}, {0, 0, 3000}});
    Seconds(3);
    EXPECT_EQ(travelled, 0);
    EXPECT_EQ(follower->percentCompleted, 0);
    GameObject* point = follower->PathTarget();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->transform()->position(), (Vector3{0, 0, 1500}));
    EXPECT_EQ(ship->GetComponent<AI_Target>()->Target(), point);
    EXPECT_TRUE(ship->GetComponent<AI_Steering>()->flyToTargetLocation);
}

TEST_F(PathTest, ArrivalIsReportedOnceAtTheEndAndTheFollowerThenStaysDone) {
    // The ship starts at the last point, yet completion still takes the full run of steps; being
    // near the end does not shorten it.
    Follower({0, 0, 40}, {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}});
    const double start = Time::time;
    Seconds(12);
    EXPECT_EQ(completed, 0);
    Seconds(2);
    EXPECT_EQ(completed, 1);
    // Some 50 reports over 12.5 seconds make about one every quarter second, which is why nothing
    // is complete at 12 seconds and everything is by 14.
    EXPECT_GE(completedAt - start, 12.5);
    EXPECT_GE(travelled, 50);
    EXPECT_LE(travelled, 51);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(ship->GetComponent<AI_Target>()->Target(), nullptr);
    EXPECT_FALSE(ship->GetComponent<AI_Steering>()->flyToTargetLocation);
    const int steps = travelled;
    Seconds(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(travelled, steps);
    // The route ran once: enabling the follower again does not start it over.
    follower->set_enabled(true);
    // As long as the whole first run, so a restarted route would have reported steps and a second
    // completion by now.
    Seconds(14);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(travelled, steps);
}

TEST_F(PathTest, TurnToCompletesAtOnceWhenAlignedAndLetsGoOfALostTarget) {
    GameObject* s = Ship("Turner", Team::Friend, {0, 0, 0});
    auto* steering = s->AddComponent<AI_Steering>();
    auto* turn = s->AddComponent<AI_TurnTo>();
    // The turn's two partners are assigned by hand before it is given a target.
    turn->steering = steering;
    turn->ai_Target = s->GetComponent<AI_Target>();
    GameObject* ahead = GameObject::Create("Ahead");
    ahead->transform()->set_position({1, 0, 500});  // 0.11 degrees off
    Frames(1);
    turn->set_Target(ahead);
    // The hold on speed is applied by set_Target itself, before any frame runs.
    EXPECT_EQ(steering->tempMaxSpeedPercentage, 0);
    Frames(1);
    EXPECT_EQ(turned, 1);
    EXPECT_FALSE(turn->enabled());
    EXPECT_EQ(steering->tempMaxSpeedPercentage, 1);
    EXPECT_EQ(s->GetComponent<AI_Target>()->Target(), nullptr);

    GameObject* side = GameObject::Create("Side");
    side->transform()->set_position({500, 0, 0});
    turn->set_Target(side);
    // Needed because finishing the first turn disabled the component. The target is 90 degrees
    // off, so two frames are not enough to complete this one.
    turn->set_enabled(true);
    Frames(2);
    EXPECT_TRUE(turn->enabled());
    EXPECT_TRUE(steering->flyToTargetLocation);
    // Losing the target ends the turn without a report: the counter stays at 1, but the speed
    // limit and the steering flag must still be released.
    DestroyImmediate(side);
    Frames(1);
    EXPECT_EQ(turned, 1);
    EXPECT_FALSE(turn->enabled());
    EXPECT_EQ(steering->tempMaxSpeedPercentage, 1);
    EXPECT_FALSE(steering->flyToTargetLocation);
}

TEST_F(PathTest, BulkActionsSwitchOnOnlyWhatTheyAreTold) {
    GameObject* s = Ship("Subject", Team::Enemy, {0, 0, 0});
    // All four start switched off, so whatever is on afterwards was switched on by the bulk
    // action, and whatever is off was left alone.
    s->AddComponent<AI_PickTarget>()->set_enabled(false);
    s->AddComponent<AI_Firing>()->set_enabled(false);
    s->AddComponent<AI_Steering>()->set_enabled(false);
    s->AddComponent<Animator>()->set_enabled(false);
    auto* bulk = GameObject::Create("Bulk")->AddComponent<BulkAiActions>();
    bulk->subjects.push_back(Ref<GameObject>(s));
    bulk->subjects.push_back(Ref<GameObject>(GameObject::Create("Bare")));  // nothing to switch there
    // Set before the first frame, in which the action is carried out. The flags for picking
    // targets and firing keep their defaults.
    bulk->enableSteering = true;
    bulk->enableAnimator = true;
    Frames(1);
    EXPECT_TRUE(s->GetComponent<AI_Steering>()->enabled());
    EXPECT_TRUE(s->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(s->GetComponent<AI_PickTarget>()->enabled());
    EXPECT_FALSE(s->GetComponent<AI_Firing>()->enabled());
}

TEST_F(PathTest, RandomiserDrawsEachShipsOwnValuesAndStaysOnlyForJinks) {
    for (bool jink : {false, true}) {
        GameObject* s = Ship("Random", Team::Enemy, {0, 0, 0});
        auto* steering = s->AddComponent<AI_Steering>();
        auto* r = s->AddComponent<AI_Randomiser>();
        r->prediction = true;
        r->predictionMin = 0.25f;
        r->predictionMax = 0.5f;
        r->maxSpeed = true;
        // Equal bounds pin the draw to one value, so it can be compared exactly, while the
        // prediction is only checked against its range.
        r->maxSpeedMin = r->maxSpeedMax = 0.7f;
        r->jink = jink;
        Frames(2);
        const float p = s->GetComponent<AI_Target>()->prediction;
        EXPECT_GE(p, 0.25f);
        EXPECT_LE(p, 0.5f);
        EXPECT_FLOAT_EQ(steering->maxSpeed, 0.7f);
        // Looked up again instead of using r, which no longer points to a live component once the
        // randomiser has removed itself.
        EXPECT_EQ(s->GetComponent<AI_Randomiser>() != nullptr, jink);
    }
}

TEST_F(PathTest, BellyRollPicksTheNearestAndMiningStopsWithItsTarget) {
    GameObject* s = Ship("Miner", Team::Friend, {0, 0, 0});
    auto* steering = s->AddComponent<AI_Steering>();
    auto* roll = s->AddComponent<AI_RollBellyTowardsNearest>();
    GameObject* near = GameObject::Create("Near rock");
    near->transform()->set_position({0, -50, 0});
    GameObject* far = GameObject::Create("Far rock");
    far->transform()->set_position({0, -500, 0});
    // The farther rock comes first in the list, so taking the first entry instead of the nearest
    // (50 against 500 units) would fail.
    roll->targets = {Ref<GameObject>(far), Ref<GameObject>(near)};
    auto* mining = s->AddComponent<AI_Mining>();
    GameObject* beam = GameObject::Create("Beam");
    mining->miningBeam = beam;
    mining->miningTarget = near;
    Frames(1);
    EXPECT_EQ(steering->rollBellyTowards.get(), near->transform());
    EXPECT_TRUE(mining->IsMining());
    EXPECT_TRUE(beam->activeSelf());
    // One loss checks both components: the roll must drop the dead entry and move on to the far
    // rock, while mining has no second choice and must stop and hide its beam.
    DestroyImmediate(near);
    Frames(1);
    EXPECT_EQ(steering->rollBellyTowards.get(), far->transform());
    EXPECT_FALSE(mining->IsMining());
    EXPECT_FALSE(beam->activeSelf());
}

}  // namespace
