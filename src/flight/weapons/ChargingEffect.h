#pragma once
// A charge building up before a shot: over `time` seconds the visual grows from start to end
// size and the sound's pitch moves from start to end pitch, stepped every 0.1 s; both keep
// playing after. Mission scripts call Begin and Off.
#include "platform/engine/Essentials.h"

namespace plat {
class AudioSource;
class ParticleSystem;
}  // namespace plat

class ChargingEffect : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ChargingEffect)

    plat::Ref<plat::ParticleSystem> visual;
    float startSizeMultiplier = 1, endSizeMultiplier = 1;
    float baseSize = 1;
    plat::Ref<plat::AudioSource> sound;
    float startPitch = 1, endPitch = 1;
    float time = 1;  // seconds of charging
    bool playOnAwake = false;

    // Starts charging again from the beginning (a charge under way is replaced).
    void Begin();
    void Off();

    void Start() override;

private:
    plat::Routine Charge();
    plat::RoutineHandle effect;
};
