/*
 * Copies the slider's state to the bar and the text in LateUpdate, after the frame's Update calls,
 * so a change made in them shows in the same frame.
 */
#include "missions/menu/SliderReadout.h"

#include <cstdio>

#include "platform/engine/data/TypeRegistry.h"

void SliderReadout::Register(plat::TypeRegistry& types) {
    plat::Register<SliderReadout>(types, [](plat::TypeBuilder<SliderReadout>& t) {
        t.Field("slider", &SliderReadout::slider);
        t.Field("fill", &SliderReadout::fill);
        t.Field("value", &SliderReadout::value);
        t.Field("decimals", &SliderReadout::decimals);
        t.Field("shownScale", &SliderReadout::shownScale);
    });
}

void SliderReadout::LateUpdate() {
    const plat::Slider* s = slider.get();
    if (!s) return;
    if (plat::Image* f = fill.get()) f->set_fillAmount(s->normalizedValue());
    if (plat::Text* t = value.get()) {
        char text[32];
        // With decimals 0 and shownScale 100, a value of 0.75 reads "75"; snprintf cuts off
        // anything past 31 characters.
        std::snprintf(text, sizeof text, "%.*f", decimals, double(s->value() * shownScale));
        t->set_text(text);  // the same text again costs nothing
    }
}
