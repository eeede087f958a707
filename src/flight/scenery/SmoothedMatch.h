#pragma once
// Keeps an object with another one: each frame its position and rotation, local or world, are
// copied from the tracked object or eased toward it. The easing is set as the share of the gap
// closed in one frame at 72 frames a second, and closes the same share of it per second at any
// frame rate.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Transform.h"
class SmoothedMatch : public plat::Behaviour {
public:
    KORVANE_COMPONENT(SmoothedMatch)

    plat::Ref<plat::Transform> objectToTrack;
    bool matchLocalPosition = false, matchGlobalPosition = false, smoothPosition = false;
    float smoothPositionStrength = 0.9f;
    bool matchLocalRotation = false, matchGlobalRotation = false, smoothRotation = false;
    float smoothRotationStrength = 0.9f;
    bool keepOwnUpDirection = false;

    // The share of the gap a blend of `strength` per reference frame closes in `dt` seconds.
    static float Share(float strength, float dt);

    void Update() override;
};
