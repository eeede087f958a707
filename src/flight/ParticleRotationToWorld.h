#pragma once
// Keeps a particle system's 3D start rotation at its object's world rotation, after the frame's
// updates have turned the object, so particles spawned by a turning ship leave aligned with it.
#include "platform/engine/core/Component.h"

namespace plat {
class ParticleSystem;
}

class ParticleRotationToWorld : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ParticleRotationToWorld)

    void Awake() override;
    void LateUpdate() override;

private:
    plat::ParticleSystem* particles_ = nullptr;
};
