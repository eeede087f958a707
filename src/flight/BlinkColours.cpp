#include "flight/BlinkColours.h"

#include "platform/engine/Time.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace plat;

void BlinkColours::Register(TypeRegistry& types) {
    plat::Register<BlinkColours>(types, [](TypeBuilder<BlinkColours>& t) {
        t.Field("image", &BlinkColours::image);
        t.Field("colorOn", &BlinkColours::colorOn);
        t.Field("colorOff", &BlinkColours::colorOff);
        t.Field("onDuration", &BlinkColours::onDuration);
        t.Field("offDuration", &BlinkColours::offDuration);
    });
}

void BlinkColours::OnEnable() {
    Set(true);
    switchAt_ = Time::time + double(onDuration);
}

void BlinkColours::Update() {
    if (!image) return;
    // A long frame can pass more than one change: catch up without drifting off the beat.
    while (Time::time >= switchAt_) {
        Set(!on_);
        const float d = on_ ? onDuration : offDuration;
        switchAt_ += double(d > 0 ? d : 0.01f);  // a zero duration must not spin
    }
}

void BlinkColours::Set(bool on) {
    on_ = on;
    if (Image* i = image.get()) i->color = on ? colorOn : colorOff;
}
