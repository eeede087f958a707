#pragma once
// Shows a settings row's slider: a bar filled to its position and its value as a number, so the
// player sees where a setting stands before touching it.
#include "platform/engine/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class SliderReadout : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SliderReadout)

    plat::Ref<plat::Slider> slider;
    plat::Ref<plat::Image> fill;   // optional
    plat::Ref<plat::Text> value;   // optional
    int decimals = 0;
    float shownScale = 1;          // the number shown is the value times this (a percentage: 100)

    void LateUpdate() override;
};
