/*
 * Applies splash damage around the object once per arming, either on an update after a spawn or
 * when Explode is called. Awake and OnSpawned both arm it and work out the collision mask.
 */
#include "flight/damage/Explosion.h"

#include "core/MyUtils.h"
#include "flight/damage/SplashDamage.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void Explosion::Register(TypeRegistry& types) {
    plat::Register<Explosion>(types, [](TypeBuilder<Explosion>& t) {
        t.Field("explodeOnSpawn", &Explosion::explodeOnSpawn);
        t.Field("damageDistance", &Explosion::damageDistance);
        t.Field("damage", &Explosion::damage);
        t.Field("team", &Explosion::team);
        t.Bind("Explode", &Explosion::Explode);
        t.Bind("OnSpawned", &Explosion::OnSpawned);
    });
}

void Explosion::Awake() {
    damageDistanceSqr = damageDistance * damageDistance;
    OnSpawned();
}

void Explosion::OnSpawned() {
    exploded = false;
    // Worked out again on each spawn, since it depends on the layer the object has at that time.
    collideMask = MyUtils::GetCollideMask(gameObject()->layer());
}

void Explosion::Update() {
    if (!exploded && explodeOnSpawn) Explode();
}

void Explosion::Explode() {
    if (exploded) return;
    // Set before the damage goes out, so a nested call to Explode returns at once.
    exploded = true;
    // Shooter 0: the environment.
    SplashDamage::Apply(transform()->position(), damageDistance, damage, collideMask, team, 0, maxAffected);
}
