#pragma once
// A cluster of child models on a projectile: scattered within initialMaxSpread when made and on
// each recycle, then drifted every frame. The drift moves every child by the same +X and +Y, so
// the cluster slides rather than widens; that is how the cluster is meant to look.
#include <vector>

#include "platform/engine/Essentials.h"

class Spread : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Spread)

    float initialMaxSpread = 0.5f;
    float spreadPerSecond = 1;  // 0: no per-frame drift
    int exemptCount = 0;        // the last children stay where they are

    void Awake() override;
    void Update() override;
    void OnDespawned();

private:
    void Scatter();
    std::vector<plat::Transform*> cluster;
};
