#pragma once
// The scene's impact effects: picks and spawns the effect for the pair of surfaces when a
// projectile or a ship hits something. The pair table is symmetric (a row names its two surfaces
// in either order); a pair without a row takes the row of its surface with Generic, else the
// generic effect. Effects come only from the pool, pre-created a row at a time.
#include <vector>

#include "flight/damage/Impact.h"
#include "flight/damage/Surface.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Vector3.h"

class ImpactManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ImpactManager)

    static inline plat::PerWorld<ImpactManager*> instance{nullptr};

    int precreateCount = 20;
    plat::TemplateRef genericEffect;
    std::vector<Impact> effects;

    // `primary` is the surface of what hits, `other` what was hit.
    void OnImpact(Surface primary, plat::Transform* other, plat::Vector3 point, plat::Vector3 normal);
    // The effect the table gives for a pair, or null.
    const plat::TemplateRef* EffectFor(Surface primary, Surface secondary) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    plat::Routine PreCreate();
};
