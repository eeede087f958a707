#pragma once
// On an object that carries pooled effects (a burning wreck's fires): when it is destroyed, every
// pooled effect below it goes back into the pool at once instead of being destroyed with it.
#include <vector>

#include "platform/engine/core/Component.h"

class Despawner;

class DespawnChildren : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DespawnChildren)

    void OnDestroy() override;
};
