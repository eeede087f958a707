#pragma once
// Which hand carries the UI ray. The cockpit's input selector decides it; the ship's vibration
// mixer, which sits below the cockpit, reads it to pulse that hand for a touch on a panel.
#include "platform/engine/core/Component.h"

class InteractionHand : public plat::Behaviour {
public:
    bool rightHandActive = true;
};
