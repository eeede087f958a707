#pragma once
// The harvester's tractor beam: each frame it reaches for the nearest object tagged
// "VolatileForHarvesting" when that is within rangeEdge and within angle degrees of the beam's up
// direction. Full width up to rangeFull, thinning to nothing at rangeEdge, its hum as loud as it
// is wide; while it holds something the pile it feeds grows. Otherwise line and hum are off.
// A straight line from the beam to its target.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace plat {
class AudioSource;
class LineRenderer;
}
class GrowingPile;

class HarvesterTractorBeam : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HarvesterTractorBeam)

    plat::Ref<GrowingPile> growingPile;
    float growthPercentPerSecond = 0.02f;
    float rangeFull = 200;
    float rangeEdge = 250;
    float angle = 45;

    float fullWidth() const { return fullWidth_; }
    plat::GameObject* target() const { return target_; }  // held this frame, or null

    void Start() override;
    void Update() override;

private:
    void Off();

    plat::LineRenderer* line_ = nullptr;
    plat::AudioSource* sound_ = nullptr;
    std::vector<plat::Ref<plat::GameObject>> volatiles_;
    plat::GameObject* target_ = nullptr;
    float fullWidth_ = 1;
};
