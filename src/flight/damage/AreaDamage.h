#pragma once
// A damaging zone (a trigger tagged "AreaDamage"): every Health inside takes damagePerSecond,
// a whole number of points each frame. The fraction of a point left over is dealt as one more
// point with that chance, so any rate averages out right at any frame rate.
#include <vector>

#include "flight/Team.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/math/Rng.h"

namespace plat {
class AudioSource;
}
class Health;

class AreaDamage : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AreaDamage)

    // Draws the chance of the extra point; tests seed it.
    static inline plat::PerWorld<plat::Rng> random{plat::Rng(0xA4EA)};

    float damagePerSecond = 10;
    plat::Ref<plat::AudioSource> sound;  // plays while anything is inside
    bool playing = false;
    std::vector<plat::Ref<Health>> damaging;
    Team team = Team::Neutral;
    int netId = 0;

    void StartDamaging(Health* health);
    void StopDamaging(Health* health);
    // The whole points for one frame's amount.
    static int PointsFor(float amount, float draw);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateSound();
};
