/*
 * Links listeners to the audio system: pause, volume and the current listener are read from the
 * current world's system, while enabling, disabling and destroying a listener act on the world of
 * its own game object.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

namespace plat {
AudioListener::~AudioListener() {
    // The object, its world or the audio system may be absent by now, so each is checked before
    // this pointer is withdrawn from the system.
    if (gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AudioSystem>()) sys->ClearListener(this);
    }
}

bool AudioListener::pause() {
    return World::Current().System<AudioSystem>().pause;
}
void AudioListener::set_pause(bool paused) {
    World::Current().System<AudioSystem>().pause = paused;
}
float AudioListener::volume() {
    return World::Current().System<AudioSystem>().volume;
}
void AudioListener::set_volume(float v) {
    // NaN would pass through the clamp unchanged, so a non-finite volume becomes full volume
    // instead.
    World::Current().System<AudioSystem>().volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
AudioListener* AudioListener::current() {
    return World::Current().System<AudioSystem>().listener();
}

void AudioListener::OnEnable() {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->System<AudioSystem>().SetListener(this);
}

void AudioListener::OnDisable() {
    if (gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AudioSystem>()) sys->ClearListener(this);
    }
}

void AudioListener::Register(TypeRegistry& types) {
    plat::Register<AudioListener>(types);
}

}  // namespace plat
