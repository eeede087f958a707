/*
 * Turns a target into yaw, pitch, roll and speed requests on the ship's Engine. Start caches the
 * neighbouring components and some cosines; each step then measures the target for the Animator
 * and, given a real target and an engine, steers in up to three stages: pursuit, avoiding ships,
 * avoiding big masses. The stages share the engine's requests, so their order matters. Directions
 * are worked out in the ship's own frame, where the z of a unit vector is the cosine of its angle
 * off the nose.
 */
#include "ai/AI_Steering.h"

#include <algorithm>
#include <cmath>

#include "ai/manoeuvres/AI_Evade.h"
#include "ai/manoeuvres/AI_FlyToDistanceFromTarget.h"
#include "ai/AI_Target.h"
#include "cockpit/displays/TargetRangeFinder.h"
#include "core/CachedRandom.h"
#include "core/Config.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "platform/animation/Animator.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using namespace plat;

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
// Trigger colliders count as obstacles in both avoidance queries.
constexpr auto kTriggersToo = QueryTriggerInteraction::Collide;
}  // namespace

void AI_Steering::Start() {
    AI_Process::Start();
    // The player's layer is in this mask only and BigMass in the next one only: the sphere cast
    // ignores big masses, and the rays ignore the player.
    avoidanceLayers = LayerMask::GetMask("Player", "Enemies", "Allies", "FlightPath", "Neutral");
    bigMassMask = LayerMask::GetMask("BigMass", "Enemies", "Allies", "FlightPath", "Neutral");
    engine = Ref<Engine>(GetComponent<Engine>());
    anim = Ref<Animator>(GetComponent<Animator>());
    health = Ref<Health>(GetComponent<Health>());
    target = Ref<AI_Target>(GetComponent<AI_Target>());
    entityID = Ref<Enemy>(GetComponent<Enemy>());
    if (anim && anim->HasParameter("AllowEvade")) anim->SetBool("AllowEvade", allowEvade);
    if (anim) {
        if (auto* evade = anim->GetBehaviour<AI_Evade>()) evade->Prepare();
        if (auto* retreat = anim->GetBehaviour<AI_FlyToDistanceFromTarget>()) retreat->Prepare();
    }
    NewRandomLocation();
    // Cosines fall as angles grow: 20 degrees gives about 0.94, so "within the angle" reads as
    // "cosine above the limit". They are computed once here, so changing the angles later has no
    // effect.
    avoidAngleCos = std::cos(avoidAngle * kDegToRad);
    maxAngleForMaxSpeedCos = std::cos(maxAngleForMaxSpeed * kDegToRad);
    minAngleForMinSpeedCos = std::cos(minAngleForMinSpeed * kDegToRad);
    // The first step runs at once and needs the references, masks and cosines set above.
    ProcessAI();
}

void AI_Steering::Update() {
    if (health && !health->isAlive() && anim) anim->SetTrigger("Killed");
}

void AI_Steering::NewRandomLocation() {
    // A point of the unit sphere times 100 lies at most 100 units from the origin.
    const Vector3 p =
        CachedRandom::instance ? CachedRandom::instance->inSpheres.GetNext() : Random::insideUnitSphere();
    randomLocation = p * 100.0f;
}

void AI_Steering::ProcessAI() {
    if (!thisTransform) return;
    // The player stands in when there is no target, but only for the measurements: the flying
    // below still requires a real target.
    Transform* tt = target && target->TargetTransform() ? target->TargetTransform()
                                                        : PlayerSingleton::playerTransform.get().get();
    if (tt) Measure(*tt);
    if (!target || !target->Target() || !engine) return;
    // Pursuit sets the requests afresh, AvoidShips adds to them, and AvoidBigMasses sets the turn
    // again for a ray that hits. Running pursuit after either would discard the avoidance.
    if (flyToTargetLocation) FlyTo(target->predictedPosition);
    if (avoidDistance > 0 && entityID) AvoidShips();
    if (bigAvoidDistance > 0) AvoidBigMasses();
}

void AI_Steering::Measure(const Transform& tt) {
    const Vector3 pos = thisTransform->position();
    const Vector3 targetPos = tt.position();
    // The target's Enemy is looked up when the target changes, not every frame.
    if (rangeTarget.get() != &tt) {
        // The const is cast away only because the reference holds a non-const Transform; it serves
        // just to recognise the same target next time.
        rangeTarget = const_cast<Transform*>(&tt);
        rangeEntity = tt.gameObject()->GetComponent<Enemy>();
    }
    const TargetRangeFinder range(pos, tt, rangeEntity.get());
    const float surface = range.distanceToTargetSurface;
    const float centre = range.distanceToTargetCentre;
    // At zero distance there is no direction to measure, so the angle is reported as 0.
    const float angle = centre > 0 ? Vector3::Angle(thisTransform->forward(), range.toTarget) : 0;
    if (anim) {
        anim->SetFloat("DistanceFromPlayer", surface);
        anim->SetFloat("AngleToPlayer", angle);
    }
    // Circling means being close with the target off to the side: by default within 300 units of
    // its surface and between 30 and 150 degrees off the nose. The time must be unbroken, as one
    // step outside these limits clears it. Summing deltaTime is right because this process runs
    // every frame.
    if (surface < maxDistanceForCircling && angle > nearAngleForCircling && angle < farAngleForCircling) {
        circlingTime += Time::deltaTime;
        if (circlingTime > maxCirclingTime) {
            circlingTime = 0;
            if (anim) anim->Play("Boost Away");
        }
    } else {
        circlingTime = 0;
    }
    if (anim)
        anim->SetFloat("PlayerAngleToMe", centre > 0 ? Vector3::Angle(tt.forward(), pos - targetPos) : 0);
}

// Requests the turn and speed that bring the nose onto a world position. A point exactly at the
// ship gives no direction, so the earlier requests are left as they are.
void AI_Steering::FlyTo(const Vector3& targetLocationGlobal) {
    if (!engine || !thisTransform) return;
    Vector3 t = thisTransform->InverseTransformDirection(targetLocationGlobal - thisTransform->position());
    const float distance = t.magnitude();
    if (distance == 0) return;
    t = t / distance;
    const float c = t.z;
    // By default a point 30 degrees off the nose asks for full speed and one 80 degrees off for
    // 0.2, so the ship slows to turn.
    float speed = MyUtils::MapInterval(c, maxAngleForMaxSpeedCos, minAngleForMinSpeedCos, maxSpeed, minSpeed);
    // Only when the point is nearly ahead does distance set the speed instead: by default 0.2 at
    // 20 units and 1 at 25, which keeps the ship from ramming what it chases.
    if (speed >= 0.95f)
        speed = MyUtils::MapInterval(distance, minPursueDistance, maxPursueDistance, minSpeed, maxSpeed);
    // The side comes from Health when there is one, and from Enemy only without it. The difficulty
    // cap applies to Team::Enemy alone, the temporary cap below to every ship.
    if (health ? health->thisTeam == Team::Enemy : entityID && entityID->team == Team::Enemy)
        speed = std::min(speed, Config::GetDifficultyLevel().maxSpeedPercentage);
    speed = std::min(speed, tempMaxSpeedPercentage);
    // An error of useCurveBelowAngle to the right becomes 1 and the same to the left -1 before the
    // curve shapes it.
    const float yaw = turnResponse.Evaluate(
        MyUtils::MapInterval(GetYaw(t), -useCurveBelowAngle, useCurveBelowAngle, -1, 1));
    const float pitch = turnResponse.Evaluate(
        MyUtils::MapInterval(GetPitch(t), -useCurveBelowAngle, useCurveBelowAngle, -1, 1));
    float roll = 0;
    if (rollBellyTowards) {
        // This vector points from the object to the ship. With the object straight below it is the
        // ship's up direction, for which GetRoll gives 0, so the belly already faces the object;
        // reversing it does the same for the roof.
        Vector3 r = thisTransform->InverseTransformDirection(thisTransform->position() -
                                                             rollBellyTowards->position());
        if (roofNotBelly) r = r * -1.0f;
        roll = turnResponse.Evaluate(
            MyUtils::MapInterval(GetRoll(r), -useCurveBelowAngle, useCurveBelowAngle, -1, 1));
    }
    // A positive pitch request lowers the nose.
    engine->SetRequested(yaw, -pitch, roll);
    engine->SetRequested(speed);
}

// Sweeps a sphere of the ship's own radius along the nose and pushes the turn away from each hit
// within avoidAngle. The push grows as the obstacle nears the nose and the ship: dead ahead and 40
// units off with avoidDistance 100, it is 5 * 0.6 = 3.
void AI_Steering::AvoidShips() {
    const Vector3 pos = thisTransform->position();
    const int n = Physics::SphereCastNonAlloc(pos, entityID->radius, thisTransform->forward(), rayHits,
                                              avoidDistance, avoidanceLayers, kTriggersToo);
    // Comparing roots makes a hit on any child collider count as its whole ship. The target is
    // skipped so that avoidance does not steer the ship off its pursuit.
    const Transform* self = thisTransform->root();
    const Transform* targetRoot = target->TargetTransform() ? target->TargetTransform()->root() : nullptr;
    for (int i = 0; i < n; ++i) {
        const RaycastHit& hit = rayHits[size_t(i)];
        if (!hit.transform) continue;
        Transform* root = hit.transform->root();
        if (root == self || root == targetRoot) continue;
        Vector3 v = thisTransform->InverseTransformDirection(root->position() - pos);
        const float d = v.magnitude();
        if (d == 0) continue;
        v = v / d;
        const float cosine = v.z;
        if (!(cosine > avoidAngleCos)) continue;
        v.z = 0;
        // An obstacle dead ahead has no side to turn away from, so it is treated as lying to the
        // right and the ship yaws left.
        if (v.x == 0 && v.y == 0) v.x = 1;
        v = v.normalized();
        // Nothing pushes from beyond the cast's length: a negative factor would pull toward it.
        const float k = MyUtils::MapInterval(cosine, 1, avoidAngleCos, 5, 0) *
                        std::max(0.0f, avoidDistance - d) / avoidDistance;
        // Away on both axes: yaw left of an obstacle on the right, nose down under one above.
        engine->AddRequested(-k * v.x, k * v.y, 0);
    }
}

// Casts four rays, each starting a little to one side of the ship and leaning outward from the
// nose by bigAvoidRayAngle, and turns away from a side whose ray hits.
void AI_Steering::AvoidBigMasses() {
    const Vector3 pos = thisTransform->position();
    const Vector3 forward = Vector3::forward();
    const float s = std::sin(bigAvoidRayAngle * kDegToRad), c = std::cos(bigAvoidRayAngle * kDegToRad);
    // The rays reach as far as the ship goes before it can turn, so they follow the speed it
    // flies at as well as the one it asked for: an engine slows slowly (a fighter takes about 4 s
    // from full speed to a fifth), and rays cut to the request at once let a ship that is still
    // fast run into a rock it saw too late. A stopped ship still casts nothing.
    const float flying = engine->maxForwardSpeed > 0 ? engine->speed / engine->maxForwardSpeed : 0;
    const float length = bigAvoidDistance * std::max(engine->requested_speed_percentage, flying);
    for (size_t i = 0; i < directions.size(); ++i) {
        const Vector3& dir = directions[i];
        const Vector3 worldDir = thisTransform->TransformDirection(forward * c + dir * s);
        const Vector3 origin = pos + thisTransform->TransformDirection(dir * bigAvoidRayStartDistance);
        // Stored even when nothing is cast, so BigMassRays() reports the current geometry.
        bigMassRays[i] = Ray(origin, worldDir);
        RaycastHit hit;
        if (!(length > 0) || !Physics::Raycast(origin, worldDir, hit, length, bigMassMask, kTriggersToo))
            continue;
        // Divided by the full distance, not by the shortened ray, so a given gap gives the same
        // response at any speed: by default a hit at 75 of 300 units gives 0.75.
        const float k = bigAvoidResponse.Evaluate(hit.distance / bigAvoidDistance);
        // Away from the ray that hit: its side's yaw reversed, and nose down from a hit above.
        engine->SetRequested(-k * dir.x, k * dir.y, 0);
    }
}

// Positive to the right, up to 180 degrees for a point behind: (1, 0, 1) gives 45.
float AI_Steering::GetYaw(const Vector3& v) {
    if (v.z == 0) return v.x > 0 ? 90.0f : -90.0f;
    return std::atan2(v.x, v.z) * kRadToDeg;
}

// Positive upward. A point behind and slightly above gives nearly 180, not a small angle.
float AI_Steering::GetPitch(const Vector3& v) {
    if (v.z == 0) return v.y > 0 ? 90.0f : -90.0f;
    return std::atan2(v.y, v.z) * kRadToDeg;
}

// Measured from the ship's up axis: up gives 0, right -90 and left 90. Only x and y count, and a
// vector along the nose gives 0.
float AI_Steering::GetRoll(const Vector3& v) {
    if (v.x == 0 && v.y == 0) return 0;
    // Subtracting 90 can reach below -180: a direction just under left starts near -270 and wraps
    // to about 90.
    float a = std::atan2(v.y, v.x) * kRadToDeg - 90.0f;
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// flyToTargetLocation, tempMaxSpeedPercentage and randomLocation are left out, being working state
// rather than settings.
void AI_Steering::Register(TypeRegistry& types) {
    plat::Register<AI_Steering>(types, [](TypeBuilder<AI_Steering>& t) {
        t.Field("minPursueDistance", &AI_Steering::minPursueDistance);
        t.Field("maxPursueDistance", &AI_Steering::maxPursueDistance);
        t.Field("maxSpeed", &AI_Steering::maxSpeed);
        t.Field("minSpeed", &AI_Steering::minSpeed);
        t.Field("maxAngleForMaxSpeed", &AI_Steering::maxAngleForMaxSpeed);
        t.Field("minAngleForMinSpeed", &AI_Steering::minAngleForMinSpeed);
        t.Field("turnResponse", &AI_Steering::turnResponse);
        t.Field("useCurveBelowAngle", &AI_Steering::useCurveBelowAngle);
        t.Field("rollBellyTowards", &AI_Steering::rollBellyTowards);
        t.Field("roofNotBelly", &AI_Steering::roofNotBelly);
        t.Field("allowEvade", &AI_Steering::allowEvade);
        t.Field("avoidDistance", &AI_Steering::avoidDistance);
        t.Field("avoidAngle", &AI_Steering::avoidAngle);
        t.Field("maxDistanceForCircling", &AI_Steering::maxDistanceForCircling);
        t.Field("nearAngleForCircling", &AI_Steering::nearAngleForCircling);
        t.Field("farAngleForCircling", &AI_Steering::farAngleForCircling);
        t.Field("maxCirclingTime", &AI_Steering::maxCirclingTime);
        t.Field("bigAvoidDistance", &AI_Steering::bigAvoidDistance);
        t.Field("bigAvoidRayAngle", &AI_Steering::bigAvoidRayAngle);
        t.Field("bigAvoidRayStartDistance", &AI_Steering::bigAvoidRayStartDistance);
        t.Field("bigAvoidResponse", &AI_Steering::bigAvoidResponse);
    });
}
