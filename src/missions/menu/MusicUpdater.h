#pragma once
// Keeps the menu music at the settings' volume while the player moves its slider: paused below
// the audible minimum, playing from it, and paused while the window has no focus.
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/Component.h"

class MusicUpdater : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MusicUpdater)

    plat::Ref<plat::AudioSource> musicPlayer;  // its own

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
};
