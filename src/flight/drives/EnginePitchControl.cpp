/*
 * Reads the parent engine's state and speed once a frame and writes a matching pitch to the audio
 * source beside it. It sets only the pitch and does not start or stop the clip.
 */
#include "flight/drives/EnginePitchControl.h"

#include <algorithm>

#include "core/MyUtils.h"
#include "flight/drives/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

void EnginePitchControl::Register(plat::TypeRegistry& types) {
    plat::Register<EnginePitchControl>(types, [](plat::TypeBuilder<EnginePitchControl>& t) {
        t.Field("statesToPlay", &EnginePitchControl::statesToPlay);
        t.Field("minPitch", &EnginePitchControl::minPitch);
        t.Field("maxPitch", &EnginePitchControl::maxPitch);
    });
}

void EnginePitchControl::Start() {
    engine = GetComponentInParent<Engine>();
    audioSource = GetComponent<plat::AudioSource>();
    if (plat::AudioSource* s = audioSource.get()) s->pitch = minPitch;
}

void EnginePitchControl::Update() {
    plat::AudioSource* s = audioSource.get();
    if (!s) return;
    const Engine* e = engine.get();
    const bool plays =
        e && std::find(statesToPlay.begin(), statesToPlay.end(), e->State()) != statesToPlay.end();
    // Speed 0 maps to minPitch and the effective top speed to maxPitch. In a state outside
    // statesToPlay, or with no engine, the pitch drops to 0.
    s->pitch = plays ? MyUtils::MapInterval(e->speed, 0, e->effectiveMaxForwardSpeed, minPitch, maxPitch) : 0;
}
