/*
 * Flies a pooled projectile from spawn to impact. OnSpawned sets the collide mask, takes a first
 * step and joins the updater; MoveForward then looks ahead with a ray and either advances or ends
 * in the virtual OnImpact, which sends the projectile back to the pool. These steps use the
 * transform cached in Awake, so Awake must have run before them.
 */
#include "flight/projectiles/Projectile.h"

#include "flight/pool/Pool.h"
#include "flight/damage/Health.h"
#include "flight/damage/ImpactManager.h"
#include "flight/projectiles/ProjectileFields.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "flight/weapons/Weapon.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void Projectile::Register(TypeRegistry& types) {
    plat::Register<Projectile>(types, [](TypeBuilder<Projectile>& t) {
        ProjectileFields(t);
        t.Bind("OnSpawned", &Projectile::OnSpawned);
        t.Bind("OnDespawned", &Projectile::OnDespawned);
    });
}

void Projectile::Awake() {
    thisTransform = transform();
}

void Projectile::LinkToWeapon(Weapon& weapon) {
    team = weapon.team;
    netId = weapon.netId;
    owner = weapon.owner;
}

void Projectile::OnSpawned() {
    collideMask = LayerMask::GetCollideMask(gameObject()->layer());
    if (!impactShield) {
        const int shield = LayerMask::NameToLayer(EnemyShield);
        // Layer 9, for example, clears bit 9 of the mask. A negative result means there is no such
        // layer and must not be used as a shift.
        if (shield >= 0) collideMask &= ~(1 << shield);
    }
    // With a 0.02 s frame, speed 300 and initialStep 1 it starts 6 units further ahead.
    thisTransform->set_position(thisTransform->position() +
                                thisTransform->forward() * (Time::deltaTime * speed * initialStep));
    live_ = true;
    if (ProjectileUpdater* u = ProjectileUpdater::instance) u->Add(this);
}

void Projectile::OnDespawned() {
    // Makes a second call harmless, as when OnDestroy follows a recycle.
    if (!live_) return;
    live_ = false;
    if (World::CurrentOrNull()) {
        if (ProjectileUpdater* u = ProjectileUpdater::instance) u->Remove(this);
    }
}

void Projectile::OnDestroy() {
    OnDespawned();
}

void Projectile::DoUpdate() {
    MoveForward(thisTransform->forward() * speed + velocity);
}

void Projectile::MoveForward(const Vector3& v) {
    const float dt = Time::deltaTime;
    const float length = dt * (speed + velocityMagnitude) * RaycastAdvance;
    const Vector3 at = thisTransform->position();
    // The ray goes first, since a fast projectile could otherwise jump over a thin collider
    // between two frames. With speed 300, velocityMagnitude 50, RaycastAdvance 1 and a 0.02 s
    // frame it reaches 7 units.
    if (length > 0 && v.sqrMagnitude() > 0 &&
        Physics::Raycast(at, v.normalized(), hitPoint, length, collideMask,
                         QueryTriggerInteraction::Ignore)) {
        thisTransform->set_position(hitPoint.point);
        OnImpact();
        return;
    }
    thisTransform->set_position(at + v * dt);
}

void Projectile::OnImpact() {
    if (Pool::Instance) {
        Pool::Instance->Recycle(Ref<Projectile>(this));
    } else {
        // Without a pool this method has to do the despawning itself, so that the projectile
        // leaves the updater before it goes inactive.
        OnDespawned();
        gameObject()->SetActive(false);
    }
}

// Works on hitPoint, so the caller must have filled it with a hit first. The firer's own Health is
// spared, while the push and the impact effect do not depend on finding a Health.
void Projectile::ApplyDamage(int damage, bool tellHealth) {
    Collider* c = hitPoint.collider.get();
    if (!c) return;
    if (impactForce > 0) {
        if (Rigidbody* body = hitPoint.rigidbody.get()) {
            body->AddForceAtPosition(thisTransform->forward() * impactForce, hitPoint.point,
                                     ForceMode::Impulse);
        }
    }
    if (tellHealth) {
        Health* h = c->GetComponentInParent<Health>();
        if (h && h != owner.get()) h->OnDamage(damage, team, netId);
    }
    if (ImpactManager* m = ImpactManager::instance)
        m->OnImpact(surface, c->transform(), hitPoint.point, hitPoint.normal);
}
