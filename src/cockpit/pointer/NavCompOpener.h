#pragma once
// Calls the nav computer's arm back when it is closed: on a flat screen when the NavComp control
// brings the view onto it, and from a cockpit button (with a headset the only way, bound in the
// scene).
#include "platform/engine/Essentials.h"

class NavCompArm;

class NavCompOpener : public plat::Behaviour {
public:
    KORVANE_COMPONENT(NavCompOpener)

    plat::Ref<NavCompArm> navComp;

    // Swings a closed arm down; an arm that is open or on its way does not start again.
    void Open();

    // After the arm's own Update has turned the view for this frame's press.
    void LateUpdate() override;
};
