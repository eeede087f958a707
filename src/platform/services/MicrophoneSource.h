#pragma once
// What the headless microphone hears: a tone, noise or silence at a sample rate.
#include <cstdint>

namespace plat {

struct MicrophoneSource {
    enum class Kind { Sine, Noise, Silence };
    Kind kind = Kind::Sine;
    int sampleRate = 48000;
    float frequency = 440;   // Hz, for the tone
    float amplitude = 0.25f; // of full scale
    uint32_t seed = 1;       // for the noise
};

}  // namespace plat
