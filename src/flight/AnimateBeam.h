#pragma once
// Animates a beam's line renderer on its own material copy: with AnimateUV its texture scrolls
// along the beam (UVTime a second, from initialBeamOffset), tiled `tiling` times; Animate() steps
// the texture through BeamFrames, one every FrameStep seconds, once round.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"

namespace plat {
class LineRenderer;
class Material;
class Texture;
}  // namespace plat

class AnimateBeam : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AnimateBeam)

    long long FrameTimerID = -1;  // the running frame timer, -1 when none
    float tiling = 1;
    std::vector<std::shared_ptr<plat::Texture>> BeamFrames;
    float FrameStep = 0.05f;
    bool AnimateUV = false;
    float UVTime = 1;
    float initialBeamOffset = 0;

    void Animate();
    int frame() const { return frame_; }

    void Start() override;
    void Update() override;

private:
    plat::Routine StepFrames(int steps);
    void Show(int index);
    plat::Material* Mat();

    plat::LineRenderer* line_ = nullptr;
    std::shared_ptr<plat::Material> material_;
    int frame_ = 0;
};
