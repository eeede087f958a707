/*
 * Flies a bolt on a velocity fixed at spawn and rolls its damage at impact. OnSpawned has to run
 * before the first DoUpdate, which only replays the cached velocity through the base's
 * MoveForward.
 */
#include "flight/projectiles/StraightProjectile.h"

#include "flight/projectiles/ProjectileFields.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Rng.h"

using namespace plat;

namespace {
// One generator for every bolt of a world.
const PerWorld<Rng> boltRandom{Rng(0xB017)};
}  // namespace

void StraightProjectile::Register(TypeRegistry& types) {
    plat::Register<StraightProjectile>(types, [](TypeBuilder<StraightProjectile>& t) {
        ProjectileFields(t);
        t.Field("minDamage", &StraightProjectile::minDamage);
        t.Field("maxDamage", &StraightProjectile::maxDamage);
    });
}

void StraightProjectile::OnSpawned() {
    cachedVelocity = thisTransform->forward() * speed + velocity;
    Projectile::OnSpawned();
}

void StraightProjectile::DoUpdate() {
    MoveForward(cachedVelocity);
}

void StraightProjectile::OnImpact() {
    // Range leaves out maxDamage: the default 2 and 8 give 2 to 7.
    ApplyDamage(boltRandom.get().Range(minDamage, maxDamage));
    Projectile::OnImpact();
}
