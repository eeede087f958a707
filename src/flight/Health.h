#pragma once
// A ship's health. Only the values and their fraction so far; damage and death come later.
#include "flight/Team.h"
#include "platform/engine/core/Component.h"

class Health : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Health)
    int health = 100;
    int fullHealth = 100;

    bool isAlive() const { return health > 0; }
    // Not clamped: negative after overkill.
    float GetHealthPercentage() const { return float(health) / float(fullHealth); }
    // Not available yet: logged as an error, nothing happens.
    void OnDamage(int damage, Team fromTeam, int fromNetId);
};
