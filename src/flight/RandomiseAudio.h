#pragma once
// Gives its sound a random pitch and volume each time it is enabled (a pooled effect on each
// spawn), so that the same sound heard twice in a row does not sound copied. It draws from its
// own generator, not the world's: a sound's pitch must not shift the gameplay sequence, or a
// seeded fight would play out differently with a blast in it.
#include "platform/engine/core/Component.h"
#include "platform/math/Rng.h"

class RandomiseAudio : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RandomiseAudio)

    bool pitch = false;
    float minPitch = 1, maxPitch = 1;
    bool volume = false;
    float minVolume = 1, maxVolume = 1;

    void Awake() override;
    void OnEnable() override;

private:
    plat::Rng rng_;
};
