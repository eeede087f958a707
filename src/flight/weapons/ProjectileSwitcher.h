#pragma once
// Shows one look of a projectile by the effect-quality setting: low, medium (or high when there
// is no medium), or high.
#include "platform/engine/Essentials.h"

class ProjectileSwitcher : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ProjectileSwitcher)

    plat::Ref<plat::GameObject> lowQuality, mediumQuality, highQuality;

    void OnEnable() override;
};
