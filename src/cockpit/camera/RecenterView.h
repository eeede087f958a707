#pragma once
// Recentres the headset's view on the frame the Recentre control goes down. No control scheme
// lists Recentre, so as shipped it reads unbound and never acts.
#include "platform/engine/core/Component.h"

class RecenterView : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RecenterView)
    void Update() override;
};
