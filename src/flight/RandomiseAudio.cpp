/*
 * Rolls the pitch and volume of the AudioSource on its own object at each enabling. Awake seeds
 * the generator from the instance id, so it has to run before the first OnEnable draws from it.
 */
#include "flight/RandomiseAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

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

// Each instance its own sequence (copies of one template would otherwise vary in step).
void RandomiseAudio::Awake() { rng_.Seed(0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(GetInstanceID()))); }

void RandomiseAudio::OnEnable() {
    plat::AudioSource* source = GetComponent<plat::AudioSource>();
    if (!source) return;
    // Each flag guards its own draw: an unflagged value stays as the source has it and uses up no
    // number.
    if (pitch) source->pitch = rng_.Range(minPitch, maxPitch);
    if (volume) source->volume = rng_.Range(minVolume, maxVolume);
}
