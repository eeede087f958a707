/*
 * Describes the weapon base's data fields once, as a template, so that each weapon type's
 * registration can call it with its own builder and then add fields of its own. Each line ties a
 * data key to a member through T, so T must be Weapon or a class derived from it.
 */
#pragma once
// The content fields of the weapon base, for its kinds' own registrations (a type loads only the
// fields it registers).
#include <memory>

#include "flight/weapons/Weapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

template <class T>
void WeaponFields(plat::TypeBuilder<T>& t) {
    using Obj = plat::Ref<plat::GameObject>;
    using Objs = std::vector<Obj>;
    using Clip = std::shared_ptr<plat::AudioClip>;
    // The value type is spelled out because a pointer to a member inherited from Weapon converts
    // to a pointer to a member of T, but template argument deduction would not make that
    // conversion. The word template is needed because the type of t depends on T.
    t.template Field<std::string>("weaponName", &T::weaponName);
    t.template Field<Weapon::Type>("weaponType", &T::type);  // "type" names the component
    t.template Field<bool>("primary", &T::primary);
    t.template Field<bool>("guided", &T::guided);
    t.template Field<float>("fireRate", &T::fireRate);
    t.template Field<int>("precreateInPool", &T::precreateInPool);
    t.template Field<int>("ammo", &T::ammo);
    t.template Field<int>("maxAmmo", &T::maxAmmo);
    t.template Field<float>("rechargeRate", &T::rechargeRate);
    t.template Field<int>("ammoPerPickup", &T::ammoPerPickup);
    t.template Field<plat::TemplateRef>("projectile", &T::projectile);
    t.template Field<float>("projectileRange", &T::projectileRange);
    t.template Field<float>("projectileSpeed", &T::projectileSpeed);
    t.template Field<bool>("autoDespawnProjectile", &T::autoDespawnProjectile);
    t.template Field<Objs>("projectileEmitters", &T::projectileEmitters);
    t.template Field<float>("baseInaccuracy", &T::baseInaccuracy);
    t.template Field<float>("maxInaccuracy", &T::maxInaccuracy);
    t.template Field<float>("inaccuracyPerShot", &T::inaccuracyPerShot);
    t.template Field<float>("inaccuracyPerSecond", &T::inaccuracyPerSecond);
    t.template Field<Obj>("inaccuracyEffectObject", &T::inaccuracyEffectObject);
    // The key has to match the content letter for letter, including the lower-case m.
    t.template Field<plat::Vector3>("inaccuracymodelMovement", &T::inaccuracymodelMovement);
    t.template Field<Obj>("muzzleFlash", &T::muzzleFlash);
    t.template Field<plat::Ref<plat::AudioSource>>("audioSource", &T::audioSource);
    t.template Field<Clip>("notReadySound", &T::notReadySound);
    t.template Field<Clip>("outOfAmmoSound", &T::outOfAmmoSound);
    t.template Field<Team>("team", &T::team);
    t.template Field<Objs>("visibleAmmo", &T::visibleAmmo);
    t.template Field<std::shared_ptr<Haptics::HapticEffectBase>>("hapticEffect", &T::hapticEffect);
}
