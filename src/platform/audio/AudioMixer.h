#pragma once
// Mixes what the world's sources played in a frame into interleaved stereo floats at a device
// rate: each voice's clip piece resampled to the frame's length (so pitch changes both speed and
// tone), scaled by the source's volume, the one-shot's scale and the listener volume, and for a
// positioned source (spatialBlend) by its distance to the listener and panned by its side.
// Streamed clips are decoded piece by piece as they are mixed. The buffers are kept, so a steady
// frame allocates nothing.
#include <vector>

namespace plat {

class AudioListener;
class AudioSource;

class AudioMixer {
public:
    explicit AudioMixer(int rate);

    // Full volume within this distance, then falling as minDistance / distance.
    static constexpr float kMinDistance = 10;
    static float Attenuation(float distance);

    // `dt`: real seconds the frame covered (at most a quarter second is mixed). The result holds
    // the frame's samples, left then right; its length follows dt at the device rate, carrying
    // fractions of a sample over to the next frame.
    const std::vector<float>& Mix(const std::vector<AudioSource*>& sources, const AudioListener* listener,
                                  float masterVolume, double dt);
    int rate() const { return rate_; }

private:
    int rate_;
    double carry_ = 0;
    std::vector<float> out_;
    std::vector<float> window_;  // a streamed clip's decoded piece
};

}  // namespace plat
