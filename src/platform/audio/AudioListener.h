#pragma once
// Where the world is heard from, and the switches over everything heard: pause and volume.
#include "platform/engine/core/Component.h"

namespace plat {

class AudioListener : public Behaviour {
public:
    KORVANE_COMPONENT(AudioListener)
    ~AudioListener() override;

    // Pausing the listener holds every source that does not ignore it (the game's pause).
    static bool pause();
    static void set_pause(bool paused);
    static float volume();
    static void set_volume(float v);

    // The enabled listener the world is heard from (the last one enabled), or nullptr.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace plat
