#pragma once
// One burst of radial damage, shared by missiles and explosions. Every distinct Health on the
// colliders within 2R takes (1 - a / R²) x damage, where a is the squared distance to its
// position; a Health whose position lies beyond R but whose own surface a ray reaches within 2R
// uses the plain hit distance for a instead, so a large hull close to the blast takes nearly the
// full damage.
#include "flight/Team.h"
#include "platform/math/Vector3.h"

class SplashDamage {
public:
    // The most colliders one burst looks at.
    static constexpr int kMaxColliders = 128;

    // Colliders are taken nearest first, at most maxColliders of them (0: kMaxColliders).
    // Returns how many Health components took damage.
    static int Apply(const plat::Vector3& at, float radius, float damage, int collideMask, Team team, int netId,
                     int maxColliders = 0);
    // The damage for a (see above): rounded to the nearest whole point, halves to even.
    static int Falloff(float a, float radiusSqr, float damage);
};
