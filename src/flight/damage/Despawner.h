#pragma once
// A pooled effect that hands itself back to the pool DespawnDelay seconds after each spawn.
#include "platform/engine/Essentials.h"

class Despawner : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Despawner)

    float DespawnDelay = 2;

    void OnSpawned();
    void OnDestroy() override;
};
