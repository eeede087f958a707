/*
 * Builds a volley from repeated FireOnce calls, each of which clears ready and takes a round from
 * a counted load. Both paths therefore set ready and restore ammo around the shots, then charge
 * the volley once at the end.
 */
#include "flight/weapons/StaggeredWeapon.h"

#include "flight/weapons/WeaponFields.h"

using namespace plat;

void StaggeredWeapon::Register(TypeRegistry& types) {
    plat::Register<StaggeredWeapon>(types, [](TypeBuilder<StaggeredWeapon>& t) {
        WeaponFields(t);
        t.Field("shots", &StaggeredWeapon::shots);
        t.Field("timeBetweenShots", &StaggeredWeapon::timeBetweenShots);
    });
}

void StaggeredWeapon::Fire(bool aTriggerHaptics) {
    if (!ready) return;
    if (timeBetweenShots <= 0) {
        const int noted = ammo;
        for (int i = 0; i < shots; ++i) {
            ready = true;
            // With 5 rounds and 3 shots, each pass starts from 5 and leaves 4; the volley then
            // ends at 4, not 2.
            ammo = noted;
            FireOnce(aTriggerHaptics);
        }
        // As the volley rule has it: infinite, and a noted 0, come out as -1.
        ammo = noted - 1 < 0 ? INFINITE_AMMO : noted - 1;
        ready = false;
        return;
    }
    StartCoroutine(Volley(aTriggerHaptics));
}

Routine StaggeredWeapon::Volley(bool aTriggerHaptics) {
    const int before = ammo;
    for (int i = 0; i < shots; ++i) {
        const int now = ammo;
        // Weapon::Update recomputes ready during the waits, and a fireDelay longer than
        // timeBetweenShots would otherwise refuse the later shots.
        ready = true;
        FireOnce(aTriggerHaptics);
        ready = false;
        ammo = now;
        if (i + 1 < shots) co_await Wait::Seconds(timeBetweenShots);
    }
    // One round for the volley; infinite stays infinite.
    if (before != INFINITE_AMMO && before > 0) ammo = before - 1;
}
