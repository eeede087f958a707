#pragma once
// Shows the levers of the virtual-stick scheme, the stick in the chosen hand and the throttle in
// the other, or the fixed stick models in any other scheme.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class ShowPilot;

class VirtualJoystickEnabler : public plat::Behaviour {
public:
    KORVANE_COMPONENT(VirtualJoystickEnabler)

    plat::Ref<plat::GameObject> fixedModels;
    plat::Ref<plat::GameObject> leftThrottle, rightThrottle, leftJoystick, rightJoystick;
    plat::Ref<ShowPilot> pilot;

    void Awake() override;
};
