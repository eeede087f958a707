#pragma once
// A decal that lifts off its surface the farther the viewer is, by up to maxDisplacement along
// its own Y at atRange and beyond, so distant depth precision does not let the hull show through
// it. Checked once a second against the viewpoint holder's camera, else the main camera.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class DisplaceDecal : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DisplaceDecal)

    float maxDisplacement = 1;
    float atRange = 1000;

    void UpdatePosition();

    void Start() override;

private:
    plat::Vector3 startLocal_;
};
