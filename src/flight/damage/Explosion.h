#pragma once
// One burst of radial damage from an effect or a mine, at most once per spawn. The burst looks
// at the nearest 10 colliders only, so a blast in a crowd stays cheap.
#include "flight/Team.h"
#include "platform/engine/Essentials.h"

class Explosion : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Explosion)

    static constexpr int maxAffected = 10;

    bool explodeOnSpawn = false;
    float damageDistance = 50;  // R
    float damageDistanceSqr = 2500;
    float damage = 50;
    Team team = Team::Neutral;
    int collideMask = 0;
    bool exploded = false;

    void Explode();
    // Re-arms it; the pool sends it on each spawn.
    virtual void OnSpawned();

    void Awake() override;
    void Update() override;
};
