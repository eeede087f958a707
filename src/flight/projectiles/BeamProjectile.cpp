/*
 * Draws a beam and damages what it touches for one fire period of its weapon. LinkToWeapon copies
 * the range, books the recycle and hangs the beam under the gun; DoUpdate then casts a ray, and
 * the hit or the full range sets the line ends and the place of the sound. It replaces the base
 * DoUpdate without calling it, so the beam neither advances by its speed nor ends on a hit.
 */
#include "flight/projectiles/BeamProjectile.h"

#include <cmath>

#include "core/MyUtils.h"
#include "flight/pool/Pool.h"
#include "flight/PlayerSingleton.h"
#include "flight/projectiles/ProjectileFields.h"
#include "flight/weapons/Weapon.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"

using namespace plat;

void BeamProjectile::Register(TypeRegistry& types) {
    plat::Register<BeamProjectile>(types, [](TypeBuilder<BeamProjectile>& t) {
        ProjectileFields(t);
        t.Field("beam", &BeamProjectile::beam);
        t.Field("fadeout", &BeamProjectile::fadeout);
        t.Field("beamSound", &BeamProjectile::beamSound);
        t.Field("fadeoutDistance", &BeamProjectile::fadeoutDistance);
        t.Field("damagePerSecond", &BeamProjectile::damagePerSecond);
    });
}

void BeamProjectile::LinkToWeapon(Weapon& weapon) {
    Projectile::LinkToWeapon(weapon);
    projectileRange = weapon.projectileRange;
    // One fire period: the next shot brings the next beam.
    if (Pool::Instance) Pool::Instance->ProjectilePool().Recycle(Ref<Projectile>(this), 1 / weapon.fireRate);
    transform()->SetParent(weapon.transform(), true);
}

void BeamProjectile::OnSpawned() {
    Projectile::OnSpawned();
    // A reused beam would otherwise start with the fraction left over from its last use.
    storedDamage = 0;
}

// A hit at 40 draws the beam to 40 and the fadeout from 40 to 41; a miss with range 200 and
// fadeoutDistance 100 fades from 200 to 300.
void BeamProjectile::SetLines(float d, float end) {
    if (beam && beam->positionCount() > 1) beam->SetPosition(1, {0, 0, d});
    if (fadeout && fadeout->positionCount() > 1) {
        fadeout->SetPosition(0, {0, 0, d});
        fadeout->SetPosition(1, {0, 0, end});
    }
}

void BeamProjectile::PlaceSound(const Vector3& end) {
    Transform* player = PlayerSingleton::playerTransform.get().get();
    if (!beamSound || !player) return;
    // The sound follows the point of the beam nearest the player, so a long beam is heard where it
    // passes by.
    beamSound->transform()->set_position(
        MyUtils::NearestPointOnLineSegment(thisTransform->position(), end, player->position()));
}

void BeamProjectile::DoUpdate() {
    if (!thisTransform) return;
    const Vector3 from = thisTransform->position();
    const Vector3 dir = thisTransform->forward();
    if (Physics::Raycast(from, dir, hitPoint, projectileRange, collideMask,
                         QueryTriggerInteraction::Ignore)) {
        // At 25 points per second a 0.05 s frame gives 1.25: it deals 1 and carries 0.25, so the
        // next such frame counts 1.5.
        const float accumulated = damagePerSecond * Time::deltaTime + storedDamage;
        const float whole = std::floor(accumulated);
        // The target hears of the beam every frame it touches, also while the points build up
        // (a frame that deals 0 still tells it who is on it).
        ApplyDamage(int(whole), true);
        storedDamage = accumulated - whole;
        SetLines(hitPoint.distance, hitPoint.distance + 1);
        PlaceSound(hitPoint.point);
    } else {
        // storedDamage is kept through a miss and counts again at the next hit.
        SetLines(projectileRange, projectileRange + fadeoutDistance);
        PlaceSound(from + dir * projectileRange);
    }
}
