#pragma once
#include "platform/engine/data/EnumNames.h"
// The surface kinds; the pair of a projectile's and a hit object's kinds picks the impact effect.

enum class Surface : int {
    Bullet = 0,
    Missile = 1,
    EnemyShip = 2,
    PlayerShip = 3,
    Rock = 4,
    Generic = 5,
    BigBullet = 6,
    IonShield = 7,
    Ice = 8,
    PlasmaBolt = 9,
    Beam = 10,
};
KORVANE_ENUM_NAMES(Surface, "Bullet", "Missile", "EnemyShip", "PlayerShip", "Rock", "Generic", "BigBullet",
                   "IonShield", "Ice", "PlasmaBolt", "Beam")
