/*
 * Records from SDL's default capture device and hands the samples out on request. Install
 * registers Open as the way a microphone is made. The device opens paused; Start lets SDL fill its
 * queue, ReadData drains it and Stop discards the rest.
 */
#include "platform/desktop/SdlMicrophone.h"

#include <SDL.h>

#include "platform/engine/World.h"
#include "platform/services/PlatformServices.h"

namespace plat {

void SdlMicrophone::Install(World& world) {
    world.System<PlatformServices>().SetMicrophoneDevice([](std::string& why) { return Open(why); });
}

std::unique_ptr<Microphone> SdlMicrophone::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 480;
    // The device's own rate: the voice encoder resamples what it captures.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        why = std::string("no capture device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The rate comes from have, since frequency is the one setting SDL may change here.
    return std::unique_ptr<Microphone>(new SdlMicrophone(dev, have.freq));
}

SdlMicrophone::~SdlMicrophone() {
    SDL_CloseAudioDevice(device_);
    // Pairs with the init in Open; SDL counts these calls, so other audio users keep running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMicrophone::Start() {
    if (recording_) return;
    recording_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlMicrophone::Stop() {
    if (!recording_) return;
    recording_ = false;
    SDL_PauseAudioDevice(device_, 1);
    // Cleared after pausing, so old samples do not open the next recording.
    SDL_ClearQueuedAudio(device_);
}

size_t SdlMicrophone::ReadData(int16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    // Capacity counts samples while SDL counts bytes. The call does not wait: a short queue gives
    // fewer samples, an empty one 0.
    const Uint32 got = SDL_DequeueAudio(device_, buffer, Uint32(capacity * sizeof(int16_t)));
    return size_t(got) / sizeof(int16_t);
}

}  // namespace plat
