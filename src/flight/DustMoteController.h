#pragma once
// Keeps the drifting dust motes round the player's ship playing, except in warp and hyper
// transit; with the dust setting off the object goes.
#include "platform/engine/core/Component.h"

namespace plat {
class ParticleSystem;
}
class HyperDrive;
class WarpDrive;

class DustMoteController : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DustMoteController)

    plat::Ref<plat::ParticleSystem> dustMotes;
    plat::Ref<WarpDrive> warp;
    plat::Ref<HyperDrive> hyper;

    void Start() override;
    void Update() override;
};
