#pragma once
// Flickers a shield's surface: shows a random frame of BeamFrames for a random minStep to
// maxStep seconds, over and over, while enabled.
#include <memory>
#include <vector>

#include "platform/engine/Essentials.h"

namespace plat {
class Material;
class Texture;
}  // namespace plat

class ShieldAnimation : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShieldAnimation)

    std::vector<std::shared_ptr<plat::Texture>> BeamFrames;
    float minStep = 0.1f;
    float maxStep = 0.5f;
    std::shared_ptr<plat::Material> mat;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    plat::Routine Animate();
    plat::RoutineHandle animator;
};
