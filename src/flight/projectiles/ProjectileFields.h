#pragma once
// The content fields of the projectile base, for the kinds' own registrations (a type loads only
// the fields it registers).
#include "flight/projectiles/Projectile.h"
#include "platform/engine/data/TypeRegistry.h"

template <class T>
void ProjectileFields(plat::TypeBuilder<T>& t) {
    t.template Field<float>("RaycastAdvance", &T::RaycastAdvance);
    t.template Field<float>("initialStep", &T::initialStep);
    t.template Field<bool>("impactShield", &T::impactShield);
    t.template Field<float>("impactForce", &T::impactForce);
    t.template Field<Surface>("surface", &T::surface);
}
