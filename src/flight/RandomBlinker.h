#pragma once
// A light that blinks at random intervals; the cockpit's radar warning light is one. While
// enabled its objects are off for a random time from minOffDuration to maxOffDuration, then on
// for one from minOnDuration to maxOnDuration, and again; disabled, they are left on. The times
// come from the blinker's own generator, so a flickering lamp never shifts the draws a seeded
// fight makes from the world's.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/math/Rng.h"

class RandomBlinker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomBlinker)

    std::vector<plat::Ref<plat::GameObject>> blinkObjects;  // switched on and off together
    float minOnDuration = 1;
    float maxOnDuration = 1;
    float minOffDuration = 1;
    float maxOffDuration = 1;

    bool lit() const { return on_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(bool on);
    double Next(bool on);  // the length of the phase just begun, never zero

    bool on_ = true;
    double switchAt_ = 0;  // game time of the next change
    plat::Rng rng_;
};
