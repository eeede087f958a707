/*
 * Runs a two-phase timer on game time. Update flips the objects whenever the planned change time
 * has passed, and each flip draws the length of the phase it begins and adds it to that time.
 * OnEnable plans the first change.
 */
#include "flight/RandomBlinker.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

void RandomBlinker::Register(plat::TypeRegistry& types) {
    plat::Register<RandomBlinker>(types, [](plat::TypeBuilder<RandomBlinker>& t) {
        t.Field("blinkObjects", &RandomBlinker::blinkObjects);
        t.Field("minOnDuration", &RandomBlinker::minOnDuration);
        t.Field("maxOnDuration", &RandomBlinker::maxOnDuration);
        t.Field("minOffDuration", &RandomBlinker::minOffDuration);
        t.Field("maxOffDuration", &RandomBlinker::maxOffDuration);
    });
}

void RandomBlinker::OnEnable() {
    Set(false);
    // Planned afresh from now: a time left from an earlier enabling would make Update run through
    // the phases missed while disabled.
    switchAt_ = plat::Time::time + Next(false);
}

void RandomBlinker::OnDisable() { Set(true); }

void RandomBlinker::Update() {
    // A long frame can pass more than one change: catch up from the planned time.
    while (plat::Time::time >= switchAt_) {
        Set(!on_);
        switchAt_ += Next(on_);
    }
}

double RandomBlinker::Next(bool on) {
    const float d = on ? rng_.Range(minOnDuration, maxOnDuration) : rng_.Range(minOffDuration, maxOffDuration);
    return double(d > 0.01f ? d : 0.01f);  // a zero duration must not spin
}

void RandomBlinker::Set(bool on) {
    on_ = on;
    for (const plat::Ref<plat::GameObject>& r : blinkObjects)
        if (plat::GameObject* go = r.get()) go->SetActive(on);
}
