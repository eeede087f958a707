#pragma once
// The pilot's body and head in the seat, as the settings say; hidden for good once the virtual
// stick is in use.
#include "platform/engine/Essentials.h"

class ShowPilot : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ShowPilot)

    plat::Ref<plat::GameObject> pilot, head;
    bool showHead = false;

    void Set();
    void ForceHide();

    void Start() override { Set(); }

private:
    bool forceHidden = false;
};
