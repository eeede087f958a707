#pragma once
// Flies a computer-controlled ship every frame (a high-priority AI process). It feeds the ship's
// manoeuvre state machine with the distance and angles to its target, flies toward the target's
// aim point while a manoeuvre asks it to, avoids ships ahead and big masses (asteroids,
// stations), and sends a ship that circles its target too long into "Boost Away". It drives the
// ship only through its Engine's requests.
#include <array>

#include "ai/AI_Process.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/AnimationCurve.h"

namespace plat {
class Animator;
}
class AI_Target;
class Engine;
class Enemy;
class Health;

class AI_Steering : public AI_Process {
public:
    KORVANE_COMPONENT(AI_Steering)

    static constexpr int MAX_COLLIDERS = 16;

    float minPursueDistance = 20;
    float maxPursueDistance = 25;
    float maxSpeed = 1;
    float minSpeed = 0.2f;
    float maxAngleForMaxSpeed = 30;  // degrees
    float minAngleForMinSpeed = 80;  // degrees
    float tempMaxSpeedPercentage = 1;
    plat::AnimationCurve turnResponse = plat::AnimationCurve::Linear(-1, -1, 1, 1);
    float useCurveBelowAngle = 90;
    plat::Vector3 randomLocation;
    bool flyToTargetLocation = false;
    plat::Ref<plat::Transform> rollBellyTowards;
    bool roofNotBelly = false;
    bool allowEvade = true;
    float avoidDistance = 100;
    float avoidAngle = 20;
    float maxDistanceForCircling = 300;
    float nearAngleForCircling = 30, farAngleForCircling = 150;
    float maxCirclingTime = 3;
    float bigAvoidDistance = 300;
    float bigAvoidRayAngle = 30;
    float bigAvoidRayStartDistance = 5;
    plat::AnimationCurve bigAvoidResponse = plat::AnimationCurve::Linear(0, 1, 1, 0);

    // Up, right, down, left in the ship's frame.
    static constexpr std::array<plat::Vector3, 4> directions{
        plat::Vector3{0, 1, 0}, plat::Vector3{1, 0, 0}, plat::Vector3{0, -1, 0}, plat::Vector3{-1, 0, 0}};

    void ProcessAI() override;
    bool HighPriority() const override { return true; }
    void FlyTo(const plat::Vector3& targetLocationGlobal);
    void NewRandomLocation();

    // Degrees, in the ship's frame (x right, y up, z forward).
    static float GetYaw(const plat::Vector3& v);
    static float GetPitch(const plat::Vector3& v);
    static float GetRoll(const plat::Vector3& v);

    float CirclingTime() const { return circlingTime; }
    const std::array<plat::Ray, 4>& BigMassRays() const { return bigMassRays; }

    void Start() override;
    void Update() override;

private:
    void Measure(const plat::Transform& targetTransform);
    void AvoidShips();
    void AvoidBigMasses();

    plat::Ref<AI_Target> target;
    plat::Ref<Engine> engine;
    plat::Ref<plat::Animator> anim;
    plat::Ref<Health> health;
    plat::Ref<Enemy> entityID;
    plat::Ref<plat::Transform> rangeTarget;  // the one last measured, and its Enemy
    plat::Ref<Enemy> rangeEntity;
    float maxAngleForMaxSpeedCos = 0, minAngleForMinSpeedCos = 0;
    int avoidanceLayers = 0;
    float avoidAngleCos = 0;
    std::array<plat::RaycastHit, MAX_COLLIDERS> rayHits{};
    float circlingTime = 0;
    int bigMassMask = 0;
    std::array<plat::Ray, 4> bigMassRays{};
};
