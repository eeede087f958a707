#pragma once
// Sound through SDL's audio device: each frame the world's mix is queued to the device, kept a
// little ahead of what it plays so frame-time jitter does not open gaps. Without a device the
// world stays silent; nothing else changes.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace plat {

class World;

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device (or the driver SDL_AUDIODRIVER names) and plugs it into the
    // world's audio system; false with why when there is none.
    static bool Open(World& world, std::string& why);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Render(const std::vector<AudioSource*>& sources, const AudioListener* listener, float masterVolume,
                bool listenerPaused) override;
    int rate() const { return mixer_.rate(); }
    // Seconds of sound waiting in the device's queue.
    double queuedSeconds() const;

private:
    SdlAudioOutput(unsigned device, int rate);
    unsigned device_;
    AudioMixer mixer_;
};

}  // namespace plat
