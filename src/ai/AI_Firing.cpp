/*
 * Decides at each AI step whether the ship's primary weapon fires. Start turns the firing angle
 * into a cosine and picks collision masks by the ship's team. ProcessAI hands the fitted weapon's
 * projectile speed to AI_Target, compares the gun's direction with the predicted position, and
 * casts along the barrel for obstacles. When the gun is not aligned or the range check fails, it
 * may still fire at an opponent crossing the line.
 */
#include "ai/AI_Firing.h"

#include <cmath>

#include "ai/AI_Target.h"
#include "flight/Enemy.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using namespace plat;

namespace {
// Trigger volumes neither block a shot nor attract one.
constexpr auto kNoTriggers = QueryTriggerInteraction::Ignore;
}

void AI_Firing::Start() {
    AI_Process::Start();
    ws = Ref<WeaponSystem>(GetComponent<WeaponSystem>());
    target = Ref<AI_Target>(GetComponentInParent<AI_Target>());
    // The factor is pi/180. The default 5 degrees gives about 0.9962, which ProcessAI compares
    // with a dot product of unit vectors. It is worked out once, so a later change of the angle
    // has no effect.
    primaryFireAngleCos = std::cos(primaryFireAngle * 0.017453292519943295f);
    const Enemy* side = GetComponentInParent<Enemy>();
    const Team team = side ? side->team : Team::Neutral;
    if (team == Team::Friend) {
        // An inverted mask: everything blocks except the listed layers. "Allies" is not listed, so
        // a friendly ship in the line holds fire.
        obstableLayerMask = ~LayerMask::GetMask("Enemies", "PlayerProjectiles", "EnemyProjectiles",
                                                "Collectibles", "Reticle");
        opportunistLayerMask = LayerMask::GetMask("Enemies");
    } else if (team == Team::Enemy) {
        obstableLayerMask = ~LayerMask::GetMask("Player", "PlayerProjectiles", "EnemyProjectiles",
                                                "Collectibles", "Reticle", "Allies");
        opportunistLayerMask = LayerMask::GetMask("Player", "Allies");
    } else {
        // For other teams the casts hit nothing: an aligned shot is never blocked, and opportunist
        // fire is skipped.
        obstableLayerMask = 0;
        opportunistLayerMask = 0;
    }
}

void AI_Firing::ProcessAI() {
    if (!target || !target->Target() || !ws) return;
    Weapon* weapon = ws->instantiatedPrimaryWeapon.get();
    if (!weapon || !weapon->ready) return;
    // Leaves before the opportunist check too, so no shot is fired while the target is such a
    // marker.
    if (const Enemy* e = target->Entity(); e && e->enemyType == EnemyType::EvadeTarget) return;
    // The lead needs the speed of what is actually fitted.
    target->projectileSpeed = weapon->projectileSpeed;

    const Vector3 pos = thisTransform->position();
    const Vector3 d = target->predictedPosition - pos;
    const float distance = d.magnitude();
    // At zero distance aim stays zero instead of dividing by zero; its dot product of 0 then fails
    // the alignment test for angles under 90 degrees.
    const Vector3 aim = distance > 0 ? d / distance : Vector3::zero();
    const Transform* gun = weapon->transform();
    const Vector3 gunForward = gun->forward();
    const Vector3 rayStart = gun->position() + gunForward * ignoreHitsNearerThan;

    const bool aligned = Vector3::Dot(gunForward, aim) >= primaryFireAngleCos;
    if (aligned && weapon->projectileRange > distance - target->DistanceToTargetSurface(pos)) {
        inRange = true;
        const int n = blockCheckRadius > 0
                          ? Physics::SphereCastNonAlloc(rayStart, blockCheckRadius, gunForward, rayHits,
                                                        distance, obstableLayerMask, kNoTriggers)
                          : Physics::RaycastNonAlloc(rayStart, gunForward, rayHits, distance,
                                                     obstableLayerMask, kNoTriggers);
        const Transform* self = thisTransform->root();
        const Transform* targetRoot = target->TargetTransform() ? target->TargetTransform()->root() : nullptr;
        // Decided afresh at every aligned step: a line blocked once is not blocked for good.
        blocked = false;
        // Hits on the ship itself or on any part of the target's hierarchy do not count; one hit
        // on anything else is enough to hold fire.
        for (int i = 0; i < n && !blocked; ++i) {
            const RaycastHit& h = rayHits[size_t(i)];
            if (!h.transform) continue;
            const Transform* root = h.transform->root();
            blocked = root != self && root != targetRoot;
        }
        if (!blocked) Fire();
        return;
    }
    // An aligned but blocked step has already returned, so it never falls through to opportunist
    // fire.
    inRange = false;
    if (fireAtOpportunities && opportunistLayerMask != 0 &&
        Physics::Raycast(rayStart, gunForward, weapon->projectileRange, opportunistLayerMask, kNoTriggers))
        Fire();
}

void AI_Firing::Fire() {
    ++shotsFired;
    ws->FirePrimary(false);
}

void AI_Firing::Register(TypeRegistry& types) {
    plat::Register<AI_Firing>(types, [](TypeBuilder<AI_Firing>& t) {
        t.Field("blockCheckRadius", &AI_Firing::blockCheckRadius);
        t.Field("primaryFireAngle", &AI_Firing::primaryFireAngle);
        t.Field("secondaryFireAngle", &AI_Firing::secondaryFireAngle);
        t.Field("ignoreHitsNearerThan", &AI_Firing::ignoreHitsNearerThan);
        t.Field("fireAtOpportunities", &AI_Firing::fireAtOpportunities);
    });
}
