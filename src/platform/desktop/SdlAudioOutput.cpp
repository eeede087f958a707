#include "platform/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace plat {
namespace {
constexpr double kLead = 0.05;      // silence queued first, so the device never waits on a frame
constexpr double kMaxQueue = 0.25;  // beyond this the game fell behind the device; drop, not lag
constexpr int kBytesPerFrame = 2 * int(sizeof(float));
}  // namespace

bool SdlAudioOutput::Open(World& world, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // SDL converts from stereo floats at this rate to whatever the device takes.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        why = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(dev, want.freq));
    const std::vector<float> lead(size_t(kLead * want.freq) * 2, 0.0f);
    SDL_QueueAudio(dev, lead.data(), Uint32(lead.size() * sizeof(float)));
    SDL_PauseAudioDevice(dev, 0);
    world.System<AudioSystem>().SetOutput(std::move(out));
    return true;
}

SdlAudioOutput::SdlAudioOutput(unsigned device, int rate) : device_(device), mixer_(rate) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioOutput::queuedSeconds() const {
    return double(SDL_GetQueuedAudioSize(device_)) / (double(kBytesPerFrame) * mixer_.rate());
}

void SdlAudioOutput::Render(const std::vector<AudioSource*>& sources, const AudioListener* listener,
                            float masterVolume, bool) {
    // A paused listener holds its sources' clocks, so they bring nothing to the mix.
    const std::vector<float>& mix = mixer_.Mix(sources, listener, masterVolume, Time::unscaledDeltaTime);
    if (mix.empty() || queuedSeconds() > kMaxQueue) return;
    SDL_QueueAudio(device_, mix.data(), Uint32(mix.size() * sizeof(float)));
}

}  // namespace plat
