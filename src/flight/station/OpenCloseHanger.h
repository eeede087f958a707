#pragma once
// For display scenes: every hangar's doors open and close in turn, 5 s each way, from 2 s after start.
#include "platform/engine/core/Component.h"

class OpenCloseHanger : public plat::Behaviour {
public:
    KORVANE_COMPONENT(OpenCloseHanger)

    void Start() override;

private:
    plat::Routine Loop();
};
