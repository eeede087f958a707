#pragma once
// Makes world-space UI draw over the 3D scene: each graphic gets a copy of its material whose UI
// depth test always passes (one copy per source material).
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/ui/Graphic.h"

class WorldSpaceOverlayUI : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WorldSpaceOverlayUI)

    plat::DepthCompare desiredUIComparison = plat::DepthCompare::Always;
    std::vector<plat::Ref<plat::Graphic>> uiElementsToApplyTo;  // empty: every graphic below

    void Start() override;

private:
    std::vector<std::pair<std::shared_ptr<plat::Material>, std::shared_ptr<plat::Material>>> materialMappings;
};
