#pragma once
// The scene's impact effects: picks and spawns the effect for the pair of surfaces when a
// projectile or a ship hits something. Only the call a ship's collision makes so far; the pair
// table and the pooled effects come with the effects.
#include "flight/Surface.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

namespace plat {
class Transform;
}

class ImpactManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ImpactManager)

    static inline plat::PerWorld<ImpactManager*> instance{nullptr};

    // `primary` is the surface of what hits, `other` what was hit. Not available yet: logged as
    // an error, no effect is shown.
    void OnImpact(Surface primary, plat::Transform* other, plat::Vector3 point, plat::Vector3 normal);

    void Awake() override;
    void OnDestroy() override;
};
