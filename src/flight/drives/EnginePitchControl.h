#pragma once
// Bends the pitch of the engine sound with the ship's speed, in the engine states it plays in.
#include <vector>

#include "flight/drives/EngineState.h"
#include "platform/engine/core/Component.h"

namespace plat {
class AudioSource;
}
class Engine;

class EnginePitchControl : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EnginePitchControl)

    std::vector<EngineState> statesToPlay{EngineState::Active};
    float minPitch = 0.25f;  // at standstill
    float maxPitch = 1.5f;   // at the effective top speed

    void Start() override;
    void Update() override;

private:
    plat::Ref<Engine> engine;
    plat::Ref<plat::AudioSource> audioSource;
};
