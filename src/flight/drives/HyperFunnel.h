#pragma once
// The visible funnel in front of a hyper gate: it stretches toward an approaching player ship,
// fully within 2000 units, and disappears when the player is behind the gate.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class HyperFunnel : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HyperFunnel)
    plat::Ref<plat::GameObject> funnel;  // the funnel mesh
    float width = 90;
    float minDepth = 1, maxDepth = 400;
    float forceMaxDepthDistance = 2000;

    // The funnel's depth for a viewer at `position`; negative when it is behind the gate.
    float DepthFor(const plat::Vector3& position) const;

    void Start() override;
    void Update() override;

private:
    plat::Vector3 worldPosition, worldDirection;
};
