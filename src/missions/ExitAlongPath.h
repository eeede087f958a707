#pragma once
// The way out of a transit scene: once the next level is loading (or no mission is running) it
// plays its sound after `soundTime`; StartFadeOut (an animation event) turns the pilot's view
// white in time for the end of the exit. It lives with the missions because it watches their
// scene loads.
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"

namespace plat {
class AudioClip;
class Transform;
}  // namespace plat

class ExitAlongPath : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ExitAlongPath)

    float expectedTime = 3;   // s the exit takes
    float fadeStartTime = 2;  // s into it the fade starts
    float soundTime = 2;      // s from the load starting to the sound
    std::shared_ptr<plat::AudioClip> sound;
    // Where the exit runs, set in the scene for its animation; nothing here reads them.
    float distance = 1000;
    std::vector<plat::Ref<plat::Transform>> path;

    bool Exiting() const { return exiting; }

    void StartSound();
    void StartFadeOut();

    void Update() override;

private:
    bool exiting = false;
};
