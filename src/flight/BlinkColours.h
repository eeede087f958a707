#pragma once
// An image that blinks between two colours (a warning light on a panel): while enabled, colorOn
// for onDuration seconds, then colorOff for offDuration, and again, against game time.
#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

namespace plat {
class Image;
}

class BlinkColours : public plat::Behaviour {
public:
    KORVANE_COMPONENT(BlinkColours)

    plat::Ref<plat::Image> image;
    plat::Color colorOn = plat::Color::white();
    plat::Color colorOff = plat::Color::black();
    float onDuration = 1;
    float offDuration = 1;

    void OnEnable() override;
    void Update() override;

private:
    void Set(bool on);

    bool on_ = false;
    double switchAt_ = 0;
};
