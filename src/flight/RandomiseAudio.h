#pragma once
// Gives its sound a random pitch and volume each time it is enabled (a pooled effect on each
// spawn), so that the same sound heard twice in a row does not sound copied.
#include "platform/engine/core/Component.h"

class RandomiseAudio : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomiseAudio)

    bool pitch = false;
    float minPitch = 1, maxPitch = 1;
    bool volume = false;
    float minVolume = 1, maxVolume = 1;

    void OnEnable() override;
};
