#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ai/AI_Steering.h"
#include "ai/AiFixture.h"
#include "core/Config.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

using namespace plat;
using aitest::AiTest;

namespace {

constexpr float kDeg = 0.017453292519943295f;

class SteeringTest : public AiTest {
protected:
    // A ship at the origin facing +z whose target is an inert marker.
    void Make(Team team = Team::Friend, std::shared_ptr<const AnimatorController> controller = nullptr) {
        ship = Ship("AI", team, Vector3::zero());
        if (controller) ship->AddComponent<Animator>()->set_controller(std::move(controller));
        steering = ship->AddComponent<AI_Steering>();
        engine = ship->GetComponent<Engine>();
        marker = GameObject::Create("Marker");
        ship->GetComponent<AI_Target>()->set_Target(marker);
        Frames(1);
    }
    void ClearRequests() { engine->SetRequested(0, 0, 0, 0, 0, 0); }
    GameObject* Obstacle(const char* layer, Vector3 pos, float radius) {
        GameObject* o = GameObject::Create(layer);
        o->set_layer(LayerMask::NameToLayer(layer));
        o->transform()->set_position(pos);
        o->AddComponent<SphereCollider>()->set_radius(radius);
        return o;
    }
    static Vector3 Off(float degreesRight, float distance) {
        // Square angles exactly: cos 90 in floats is slightly negative, which reads as behind.
        const float c = std::fabs(degreesRight) == 90 ? 0 : std::cos(degreesRight * kDeg);
        return Vector3{std::sin(degreesRight * kDeg), 0, c} * distance;
    }

    GameObject* ship = nullptr;
    AI_Steering* steering = nullptr;
    Engine* engine = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(SteeringTest, SpeedFollowsTheAngleOffTheNoseAndTheDistance) {
    Make();
    struct Row {
        float degrees, distance, speed, yaw;
    };
    const Row rows[] = {
        {10, 100, 1.0f, 10.0f / 90}, {10, 22.5f, 0.6f, 10.0f / 90}, {10, 15, 0.2f, 10.0f / 90},
        {90, 100, 0.2f, 1.0f},       {-90, 100, 0.2f, -1.0f},       {55, 100, -1, 55.0f / 90},
    };
    for (const Row& r : rows) {
        steering->FlyTo(Off(r.degrees, r.distance));
        if (r.speed >= 0) {
            EXPECT_NEAR(engine->requested_speed_percentage, r.speed, 1e-4f) << r.degrees << " " << r.distance;
        }
        EXPECT_NEAR(engine->requested_yaw, r.yaw, 1e-4f) << r.degrees;
        // (Square to the side the pitch helper reads -90, as its table shows.)
        if (std::fabs(r.degrees) != 90) {
            EXPECT_NEAR(engine->requested_pitch, 0, 1e-5f);
        }
    }
    // Between 30 and 80 degrees the speed falls linearly in the cosine.
    const float c = std::cos(55 * kDeg), c30 = std::cos(30 * kDeg), c80 = std::cos(80 * kDeg);
    EXPECT_NEAR(engine->requested_speed_percentage, 1 + (c - c30) / (c80 - c30) * (0.2f - 1), 1e-4f);
    // Above the nose: a negative (nose-up) pitch request.
    steering->FlyTo(Vector3{0, 50, 50});
    EXPECT_NEAR(engine->requested_pitch, -0.5f, 1e-4f);
}

TEST_F(SteeringTest, OnTheEasiestLevelEnemiesAreCappedAndAlliesAreNot) {
    Config::difficultyIndex = 0;
    for (Team team : {Team::Enemy, Team::Friend}) {
        Make(team);
        steering->FlyTo(Vector3{0, 0, 500});
        EXPECT_FLOAT_EQ(engine->requested_speed_percentage, team == Team::Enemy ? 0.8f : 1.0f);
        // A scripted hold wins over both.
        steering->tempMaxSpeedPercentage = 0;
        steering->FlyTo(Vector3{0, 0, 500});
        EXPECT_FLOAT_EQ(engine->requested_speed_percentage, 0);
    }
}

TEST_F(SteeringTest, AngleHelpersFollowTheShipsAxes) {
    struct Row {
        Vector3 v;
        float yaw, pitch, roll;
    };
    const Row rows[] = {
        {{0, 0, 1}, 0, 0, 0},                                     // dead ahead
        {{1, 0, 1}, 45, 0, -90},                                  // ahead right
        {{-1, 0, 1}, -45, 0, 90},                                 // ahead left
        {{0, 1, 1}, 0, 45, 0},                                    // ahead above
        {{0, -1, 1}, 0, -45, 180},    {{1, 0, 0}, 90, -90, -90},  // straight right: z is 0
        {{0, 1, 0}, -90, 90, 0},      {{0, 0, -1}, 180, 180, 0},  // behind
        {{-1, -1, 0}, -90, -90, 135},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(AI_Steering::GetYaw(r.v), r.yaw, 1e-3f) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_NEAR(AI_Steering::GetPitch(r.v), r.pitch, 1e-3f) << r.v.x << "," << r.v.y << "," << r.v.z;
        EXPECT_NEAR(std::fabs(AI_Steering::GetRoll(r.v)) == 180 ? 180 : AI_Steering::GetRoll(r.v), r.roll,
                    1e-3f)
            << r.v.x << "," << r.v.y << "," << r.v.z;
    }
}

TEST_F(SteeringTest, CirclingForThreeSecondsPlaysBoostAwayAndLeavingTheBoundsResetsIt) {
    std::vector<std::string> errors;
    auto controller = AnimatorController::FromJson("Circling", Json::parse(R"({
        "parameters": [{"name": "DistanceFromPlayer"}, {"name": "AngleToPlayer"}, {"name": "PlayerAngleToMe"}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Boost Away"}]}]})"),
                                                   errors);
    ASSERT_TRUE(controller) << errors.front();
    Make(Team::Friend, controller);
    auto* anim = ship->GetComponent<Animator>();
    marker->transform()->set_position(Off(90, 100));
    Seconds(2);
    EXPECT_GT(steering->CirclingTime(), 1.9f);
    marker->transform()->set_position(Off(10, 100));  // one step in front
    Frames(1);
    EXPECT_EQ(steering->CirclingTime(), 0);
    marker->transform()->set_position(Off(-120, 250));
    Seconds(2.9f);
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).IsName("Boost Away"));
    Seconds(0.2f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Boost Away"));
    EXPECT_LT(steering->CirclingTime(), 0.2f);
    EXPECT_FLOAT_EQ(anim->GetFloat("DistanceFromPlayer"), 250);
    EXPECT_NEAR(anim->GetFloat("AngleToPlayer"), 120, 1e-2f);
}

// Deliberately unlike the signs that turn the yaw toward the side a ship lies on (and, for the big
// masses below, raise the nose into a hit above): avoidance that steers into what it sees is a
// plain fault, so both turn away.
TEST_F(SteeringTest, ShipsAheadPushTheNoseAwayOnBothAxesAndNothingPushesFromBeyondTheCast) {
    Make();
    struct Row {
        Vector3 at;
        float radius;
        float yawSign, pitchSign;  // 0: no request
    };
    const Row rows[] = {
        {{2, 0, 60}, 3, -1, 0},   // ahead right: turn left
        {{-2, 0, 60}, 3, 1, 0},   // ahead left: turn right
        {{0, 2, 60}, 3, 0, 1},    // ahead above: nose down
        {{0, -2, 60}, 3, 0, -1},  // ahead below: nose up
        {{0, 0, 50}, 3, -1, 0},   // dead ahead: the fallback side, fully
        {{0, 0, 130}, 40, 0, 0},  // its surface in reach, its centre beyond the cast: no push
    };
    for (const Row& r : rows) {
        GameObject* other = Obstacle("Allies", r.at, r.radius);
        ClearRequests();
        steering->ProcessAI();
        EXPECT_EQ(engine->requested_yaw > 0   ? 1
                  : engine->requested_yaw < 0 ? -1
                                              : 0,
                  r.yawSign)
            << r.at.x << "," << r.at.y;
        EXPECT_EQ(engine->requested_pitch > 0   ? 1
                  : engine->requested_pitch < 0 ? -1
                                                : 0,
                  r.pitchSign)
            << r.at.x << "," << r.at.y;
        DestroyImmediate(other);
    }
    // The target itself is no obstacle.
    marker->transform()->set_position({0, 0, 50});
    marker->AddComponent<SphereCollider>()->set_radius(3);
    marker->set_layer(LayerMask::NameToLayer("Enemies"));
    ClearRequests();
    steering->ProcessAI();
    EXPECT_EQ(engine->requested_yaw, 0);
}

TEST_F(SteeringTest, BigMassRaysTurnAwayAndAStoppedShipCastsNone) {
    Make();
    const float s = std::sin(30 * kDeg), c = std::cos(30 * kDeg);
    struct Row {
        Vector3 side;
        float yawSign, pitchSign;
    };
    const Row rows[] = {{{1, 0, 0}, -1, 0}, {{-1, 0, 0}, 1, 0}, {{0, 1, 0}, 0, 1}, {{0, -1, 0}, 0, -1}};
    for (const Row& r : rows) {
        // On that ray, 100 units out.
        GameObject* rock =
            Obstacle("BigMass", r.side * 5.0f + (Vector3::forward() * c + r.side * s) * 110.0f, 10);
        ClearRequests();
        engine->requested_roll = 0.5f;
        steering->ProcessAI();
        EXPECT_EQ(engine->requested_yaw, 0) << "stopped";
        EXPECT_EQ(engine->requested_roll, 0.5f) << "stopped";
        engine->SetRequested(1.0f);
        steering->ProcessAI();
        EXPECT_EQ(engine->requested_yaw > 0   ? 1
                  : engine->requested_yaw < 0 ? -1
                                              : 0,
                  r.yawSign)
            << r.side.x << r.side.y;
        EXPECT_EQ(engine->requested_pitch > 0   ? 1
                  : engine->requested_pitch < 0 ? -1
                                                : 0,
                  r.pitchSign)
            << r.side.x << r.side.y;
        // The response at about a third of the full length: the linear curve's 1 - h / 300.
        EXPECT_NEAR(std::fabs(engine->requested_yaw + engine->requested_pitch), 1 - 100.0f / 300, 0.02f);
        EXPECT_EQ(engine->requested_roll, 0);
        // Asking for a fifth of full speed while still flying at full speed: the rays keep the
        // length of the speed flown (a fifth would reach 60 units, short of the rock).
        ClearRequests();
        engine->SetRequested(0.2f);
        engine->speed = engine->maxForwardSpeed;
        steering->ProcessAI();
        EXPECT_NEAR(std::fabs(engine->requested_yaw + engine->requested_pitch), 1 - 100.0f / 300, 0.02f)
            << "still fast " << r.side.x << r.side.y;
        engine->speed = 0;
        DestroyImmediate(rock);
    }
}

}  // namespace
