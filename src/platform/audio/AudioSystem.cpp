#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

namespace plat {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::Add(AudioSource* s) {
    sources_.Add(s);
}

void AudioSystem::Remove(AudioSource* s) {
    sources_.Remove(s);
}

void AudioSystem::Poll() {
    // Sounds play in real time; a source started during a frame has its first slice counted here.
    const float dt = Time::unscaledDeltaTime;
    const bool held = pause || Time::timeScale <= 0;
    // By index, skipping any that leave meanwhile.
    const auto& sources = sources_.items();
    for (size_t i = 0; i < sources.size(); ++i) {
        if (AudioSource* s = sources[i]) s->Advance(dt, held);
    }
}

void AudioSystem::Present() {
    if (output_) output_->Render(sources_.items(), listener_, volume, pause);
}

}  // namespace plat
