#pragma once
// Switches its object off deactivateDelay seconds after it was last refreshed: a glow that stays
// while a gun keeps firing and goes out a moment after the last shot.
#include "platform/engine/core/Component.h"

class DeactivateAfterDelay : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DeactivateAfterDelay)

    float deactivateDelay = 1;

    // Shows the object (if hidden) and starts the delay again.
    void Refresh();

    void Start() override;
    void Update() override;

private:
    double deactivateAt_ = 0;
};
