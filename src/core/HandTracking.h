#pragma once
// The tracked-hands input as the scene-flow controls see it.

class HandTracking {
public:
    // Hand tracking is the headset's active input.
    static bool IsActive();
    // Hand tracking is active and a hand made the system's start gesture this frame.
    static bool StartGestureDown();
};
