#pragma once
// A light that blinks steadily (the station's and the ships' navigation lights): while enabled,
// its objects are on for onDuration seconds, then off for offDuration, and again. Stepped in
// Update against game time, so a blinker that is disabled simply stops where it is.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class Blinker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Blinker)

    std::vector<plat::Ref<plat::GameObject>> blinkObjects;  // switched on and off together
    float onDuration = 1;
    float offDuration = 1;

    bool lit() const { return on_; }

    void OnEnable() override;
    void Update() override;

private:
    void Set(bool on);

    bool on_ = false;
    double switchAt_ = 0;  // game time of the next change
};
