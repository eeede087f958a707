#pragma once
// Marks the enemy asteroid base, so that scripts can find it and reveal it on the radar.
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"

class EnemyBase : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EnemyBase)
    static inline plat::PerWorld<EnemyBase*> instance{nullptr};  // while the base exists

    // Every radar blip under the base.
    void ShowOnRadar(bool show);

    void Awake() override;
    void OnDestroy() override;
};
