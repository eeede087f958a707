#include "flight/RandomiseAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"

void RandomiseAudio::Register(plat::TypeRegistry& types) {
    plat::Register<RandomiseAudio>(types, [](plat::TypeBuilder<RandomiseAudio>& t) {
        t.Field("pitch", &RandomiseAudio::pitch);
        t.Field("minPitch", &RandomiseAudio::minPitch);
        t.Field("maxPitch", &RandomiseAudio::maxPitch);
        t.Field("volume", &RandomiseAudio::volume);
        t.Field("minVolume", &RandomiseAudio::minVolume);
        t.Field("maxVolume", &RandomiseAudio::maxVolume);
    });
}

void RandomiseAudio::OnEnable() {
    plat::AudioSource* source = GetComponent<plat::AudioSource>();
    if (!source) return;
    if (pitch) source->pitch = plat::Random::Range(minPitch, maxPitch);
    if (volume) source->volume = plat::Random::Range(minVolume, maxVolume);
}
