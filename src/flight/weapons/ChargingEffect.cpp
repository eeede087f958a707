/*
 * Ramps a particle system's start size and a sound's pitch while a charge builds. Start records
 * the visual's own size as the base, Begin runs Charge as a coroutine, and Off cancels it and
 * stops both outputs. Either output may be missing and the other still runs.
 */
#include "flight/weapons/ChargingEffect.h"

#include "core/MyUtils.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

using namespace plat;

void ChargingEffect::Register(TypeRegistry& types) {
    plat::Register<ChargingEffect>(types, [](TypeBuilder<ChargingEffect>& t) {
        t.Field("visual", &ChargingEffect::visual);
        t.Field("startSizeMultiplier", &ChargingEffect::startSizeMultiplier);
        t.Field("endSizeMultiplier", &ChargingEffect::endSizeMultiplier);
        t.Field("sound", &ChargingEffect::sound);
        t.Field("startPitch", &ChargingEffect::startPitch);
        t.Field("endPitch", &ChargingEffect::endPitch);
        t.Field("time", &ChargingEffect::time);
        t.Field("playOnAwake", &ChargingEffect::playOnAwake);
        t.Bind("Begin", &ChargingEffect::Begin);
        t.Bind("Off", &ChargingEffect::Off);
    });
}

void ChargingEffect::Start() {
    // Read before Charge first writes startSize; taken any later, it would already contain a
    // multiplier and the sizes would compound.
    if (visual) baseSize = visual->startSize;
    if (playOnAwake) Begin();
}

void ChargingEffect::Begin() {
    // One charge at a time: a second Begin would leave the first one's routine running too.
    if (effect) StopCoroutine(effect);
    effect = StartCoroutine(Charge());
}

void ChargingEffect::Off() {
    if (effect) StopCoroutine(effect);
    // Cleared so that a later Begin or Off does not stop the same routine again.
    effect = {};
    if (visual) visual->Stop();
    if (sound) sound->Stop();
}

Routine ChargingEffect::Charge() {
    const float start = float(Time::time), end = start + time;
    if (visual) visual->Play();
    if (sound) sound->Play();
    // A time of zero or less skips the loop, so MapInterval never gets an empty interval, and size
    // and pitch keep their values.
    while (float(Time::time) < end) {
        const float now = float(Time::time);
        if (visual) visual->startSize = baseSize * MyUtils::MapInterval(now, start, end, startSizeMultiplier, endSizeMultiplier);
        if (sound) sound->pitch = MyUtils::MapInterval(now, start, end, startPitch, endPitch);
        co_await Wait::Seconds(0.1f);
    }
}
