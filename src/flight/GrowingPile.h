#pragma once
// A heap that rises out of its base as it fills (the harvester's hold of gathered crystal): it
// starts buried startingDepth below where it was placed and climbs to that place as its height
// goes from 0 to 1. Filled by the tractor beams and by mission scripts.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

class GrowingPile : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GrowingPile)

    float startingDepth = 1;

    float heightPercentage() const { return height_; }
    // Clamped to 0..1.
    void SetHeight(float h);
    void AddHeight(float d) { SetHeight(height_ + d); }

    void Start() override;

private:
    plat::Vector3 full_, buried_;
    float height_ = 0;
};
