#include "flight/Blinker.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

void Blinker::Register(plat::TypeRegistry& types) {
    plat::Register<Blinker>(types, [](plat::TypeBuilder<Blinker>& t) {
        t.Field("blinkObjects", &Blinker::blinkObjects);
        t.Field("onDuration", &Blinker::onDuration);
        t.Field("offDuration", &Blinker::offDuration);
    });
}

void Blinker::OnEnable() {
    Set(true);
    switchAt_ = plat::Time::time + double(onDuration);
}

void Blinker::Update() {
    // A long frame can pass more than one change: catch up without drifting off the beat.
    while (plat::Time::time >= switchAt_) {
        Set(!on_);
        const float d = on_ ? onDuration : offDuration;
        switchAt_ += double(d > 0 ? d : 0.01f);  // a zero duration must not spin
    }
}

void Blinker::Set(bool on) {
    on_ = on;
    for (const plat::Ref<plat::GameObject>& r : blinkObjects)
        if (plat::GameObject* go = r.get()) go->SetActive(on);
}
