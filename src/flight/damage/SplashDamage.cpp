/*
 * Deals one blast in two passes: it gathers the distinct Health components near the centre, then
 * measures each one and damages those in reach. Falloff turns the measured value into points.
 */
#include "flight/damage/SplashDamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "flight/damage/Health.h"
#include "platform/engine/Essentials.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

using namespace plat;

int SplashDamage::Falloff(float a, float radiusSqr, float damage) {
    // With radius 10 and damage 50, a target 6 away has a = 36 and takes 0.64 x 50 = 32.
    return int(std::nearbyint((1 - a / radiusSqr) * damage));
}

int SplashDamage::Apply(const Vector3& at, float radius, float damage, int collideMask, Team team, int netId,
                        int maxColliders) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones; the
    // division in Falloff relies on it.
    if (!(radius > 0)) return 0;
    const int cap = maxColliders > 0 ? std::min(maxColliders, kMaxColliders) : kMaxColliders;
    std::array<Collider*, kMaxColliders> found{};
    const int n = Physics::OverlapSphereNonAlloc(at, 2 * radius, std::span<Collider*>(found.data(), size_t(cap)),
                                                 collideMask, QueryTriggerInteraction::Ignore);
    // The distinct healths first: a blast hurts a ship once however many colliders it has, and
    // the damage itself may destroy colliders.
    std::array<Ref<Health>, kMaxColliders> healths{};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        Health* h = found[size_t(i)] ? found[size_t(i)]->GetComponentInParent<Health>() : nullptr;
        if (!h) continue;
        bool seen = false;
        for (int k = 0; k < count && !seen; ++k) seen = healths[size_t(k)].get() == h;
        if (!seen) healths[size_t(count++)] = h;
    }
    const float rSqr = radius * radius;
    int damaged = 0;
    for (int k = 0; k < count; ++k) {
        Health* h = healths[size_t(k)].get();
        // The Ref can have gone null when damage to an earlier target destroyed this one.
        if (!h) continue;
        const Vector3 to = h->transform()->position() - at;
        float a = to.sqrMagnitude();
        // For radius 10, a hull centred 15 away has a = 225 and would be missed. If the ray meets
        // its surface at distance 4, a becomes 4 and the factor 0.96.
        if (a >= rSqr && a > 0) {
            // Only a hit on this Health's own body counts: something else in the way shields it.
            RaycastHit hit;
            if (Physics::Raycast(at, to / std::sqrt(a), hit, 2 * radius, collideMask,
                                 QueryTriggerInteraction::Ignore) &&
                hit.collider && hit.collider->GetComponentInParent<Health>() == h) {
                a = hit.distance;
            }
        }
        if (a < rSqr) {
            h->OnDamage(Falloff(a, rSqr, damage), team, netId);
            // Counts the target even when its damage rounded to 0.
            ++damaged;
        }
    }
    return damaged;
}
