/*
 * Handles a round that the physics engine moves: spawning only clears its trail, and a contact
 * deals damage, plays the sound and books the recycle. OnSpawned does not call the base version,
 * so the base set-up, such as the collide mask and the initial step, does not take place.
 */
#include "flight/projectiles/BulletScript.h"

#include "flight/pool/Pool.h"
#include "flight/damage/Health.h"
#include "flight/projectiles/ProjectileFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/PerWorld.h"
#include "platform/math/Rng.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/TrailRenderer.h"

using namespace plat;

namespace {
// One generator for every round of a world.
const PerWorld<Rng> roundRandom{Rng(0xB011E7)};
}  // namespace

void BulletScript::Register(TypeRegistry& types) {
    plat::Register<BulletScript>(types, [](TypeBuilder<BulletScript>& t) {
        ProjectileFields(t);
        t.Field("minDamage", &BulletScript::minDamage);
        t.Field("maxDamage", &BulletScript::maxDamage);
    });
}

void BulletScript::OnSpawned() {
    // Physics moves it: it never joins the updater.
    if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
}

void BulletScript::OnCollisionEnter(const Collision& collision) {
    Component* other = collision.collider     ? static_cast<Component*>(collision.collider)
                       : collision.gameObject ? collision.gameObject->transform()
                                              : nullptr;
    // The collider may sit on a child of the object that holds the Health, hence the search up
    // through the parents.
    if (Health* h = other ? other->GetComponentInParent<Health>() : nullptr)
        h->OnDamage(roundRandom.get().Range(minDamage, maxDamage), team, netId);
    if (auto* s = GetComponent<AudioSource>()) s->Play();
    // The delay keeps the object active while its sound plays. The f suffix matters, because a
    // double would fit both Recycle overloads equally well.
    if (Pool::Instance) Pool::Instance->ProjectilePool().Recycle(Ref<Projectile>(this), 0.5f);
}
