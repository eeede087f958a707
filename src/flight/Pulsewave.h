#pragma once
// A pooled shock wave: on each spawn it grows from nothing to ScaleSize over solidTime +
// fadeOutTime seconds, keeps its tint's alpha for solidTime and then fades it to nothing over
// fadeOutTime, and plays its sound. Works on its renderer's own material copy, so waves in the
// pool do not fade one another.
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

namespace plat {
class AudioSource;
class Material;
}

class Pulsewave : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Pulsewave)

    float solidTime = 0.3f;
    float fadeOutTime = 0.7f;
    float ScaleSize = 100;

    void Awake() override;
    void OnSpawned();
    void Update() override;

private:
    std::shared_ptr<plat::Material> material_;
    plat::AudioSource* sound_ = nullptr;
    plat::Color defaultColour_;
    double spawnTime_ = 0;
};
