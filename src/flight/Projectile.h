#pragma once
// The pooled projectile base, handed out by the projectile sub-pool of the object pool.
#include "platform/engine/Engine.h"

class Projectile : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Projectile)
};
