#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

namespace plat {

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioSystem::Poll() {
    // Sounds play in real time; a source started during a frame has its first slice counted here.
    const float dt = Time::unscaledDeltaTime;
    const bool held = pause || Time::timeScale <= 0;
    for (AudioSource* s : sources_) s->Advance(dt, held);
}

void AudioSystem::Present() {
    if (output_) output_->Render(sources_, listener_, volume, pause);
}

}  // namespace plat
