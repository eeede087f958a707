#pragma once
// Keeps trying, once a second of real time, to find the controllers of motion and virtual-stick
// bindings whose controller was not connected at start-up; ends once none waits.
#include "platform/engine/core/Component.h"

class LateLoadControls : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LateLoadControls)

    // Runs FindMotionController on every waiting binding; true while any still waits.
    static bool TryLoad();

    void Start() override;
};
