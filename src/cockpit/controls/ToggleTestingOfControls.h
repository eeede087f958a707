#pragma once
// The controls screen's test-flight switch. Only the menu it hides so far.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class ToggleTestingOfControls : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ToggleTestingOfControls)
    plat::Ref<plat::GameObject> menu;

    // Not available yet: logged as an error, nothing happens.
    void Toggle();
};
