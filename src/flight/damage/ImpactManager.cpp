/*
 * Turns a hit between two surfaces into a pooled effect. Awake makes one manager the world's
 * instance, and Start puts the table in order before starting the coroutine that fills the pool.
 * OnImpact then finds the surface of the hit object, asks EffectFor for a template and spawns it;
 * without a template or a pool, nothing appears.
 */
#include "flight/damage/ImpactManager.h"

#include <algorithm>
#include <utility>

#include "flight/pool/Pool.h"
#include "flight/damage/Impactable.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ImpactManager::Register(plat::TypeRegistry& types) {
    plat::Register<ImpactManager>(types, [](TypeBuilder<ImpactManager>& t) {
        t.Field("precreateCount", &ImpactManager::precreateCount);
        t.Field("genericEffect", &ImpactManager::genericEffect);
        t.Field("effects", &ImpactManager::effects);
    });
}

void ImpactManager::Awake() {
    if (instance && instance != this) {
        plat::Destroy(gameObject());
        return;
    }
    instance = this;
}

void ImpactManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void ImpactManager::Start() {
    if (instance != this) return;
    // The table is put in order at once, so that lookups are right from the first hit; only the
    // pre-creation is spread over frames.
    for (Impact& row : effects) {
        // EffectFor compares low with a and high with b, so a row written as Rock (4), Bullet (0)
        // must become 0, 4 to be found.
        if (row.b < row.a) std::swap(row.a, row.b);
    }
    std::stable_sort(effects.begin(), effects.end());
    StartCoroutine(PreCreate());
}

Routine ImpactManager::PreCreate() {
    for (size_t i = 0; i < effects.size(); ++i) {
        co_await Wait::Seconds(0.05f);
        if (effects[i].effect && Pool::Instance) Pool::Instance->RegisterObject(effects[i].effect, precreateCount);
    }
    co_await Wait::NextFrame();
    if (genericEffect && Pool::Instance) Pool::Instance->RegisterObject(genericEffect, precreateCount);
}

const TemplateRef* ImpactManager::EffectFor(Surface primary, Surface secondary) const {
    const Surface low = std::min(primary, secondary), high = std::max(primary, secondary);
    const TemplateRef* candidate = nullptr;
    for (const Impact& row : effects) {
        if (row.a == low && row.b == high && row.effect) return &row.effect;
        // An exact row returns at once, but a fallback is only remembered, because an exact row
        // may follow. The last fallback wins: for Bullet (0) and BigBullet (6), the row 5, 6 sorts
        // after 0, 5 and replaces it.
        if ((row.a == low && row.b == Surface::Generic) || (row.a == Surface::Generic && row.b == high))
            candidate = &row.effect;
    }
    if (candidate && *candidate) return candidate;
    return genericEffect ? &genericEffect : nullptr;
}

void ImpactManager::OnImpact(Surface primary, Transform* other, Vector3 point, Vector3 normal) {
    const Impactable* hit = other ? other->GetComponentInParent<Impactable>() : nullptr;
    const TemplateRef* effect = EffectFor(primary, hit ? hit->surface : Surface::Generic);
    if (!effect || !Pool::Instance) return;
    const Vector3 up = other ? other->up() : Vector3::up();
    // A zero normal gives no direction to look along, so the effect is left unrotated.
    const Quaternion rotation =
        normal.sqrMagnitude() > 0 ? Quaternion::LookRotation(normal, up) : Quaternion::identity();
    Pool::Instance->Spawn(*effect, point, rotation, true, false);
}
