/*
 * Registers the base projectile fields, then the missile's own fields and bound methods, for
 * whichever type T the builder describes.
 */
#pragma once
// The content fields of the homing missile, for it and the kinds built on it.
#include "flight/projectiles/HomingMissile.h"
#include "flight/projectiles/ProjectileFields.h"

template <class T>
void HomingMissileFields(plat::TypeBuilder<T>& t) {
    ProjectileFields(t);
    // &T::proximityDistance is a pointer to a HomingMissile member even when T is IonTorpedo, so
    // the value type is spelled out instead of deduced.
    t.template Field<float>("proximityDistance", &T::proximityDistance);
    t.template Field<float>("detonationDistance", &T::detonationDistance);
    t.template Field<float>("damageDistance", &T::damageDistance);
    t.template Field<float>("damage", &T::damage);
    t.template Field<float>("lifeTime", &T::lifeTime);
    t.template Field<float>("alignSpeed", &T::alignSpeed);
    t.template Field<float>("guidanceDelay", &T::guidanceDelay);
    t.template Field<float>("maxDistanceForPredictive", &T::maxDistanceForPredictive);
    t.template Field<plat::TemplateRef>("explosionTemplate", &T::explosionTemplate);
    t.template Field<float>("explosionRearwardDistance", &T::explosionRearwardDistance);
    t.Bind("OnSpawned", &T::OnSpawned);
    t.Bind("OnDespawned", &T::OnDespawned);
    // The name must match the string that HomingMissile::OnImpact sends to the copies.
    t.Bind("RemoveRemoteMissile", &T::RemoveRemoteMissile);
}
