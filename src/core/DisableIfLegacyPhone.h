#pragma once
// Removes its object on the old phone headset.
#include "platform/engine/core/Component.h"

class DisableIfLegacyPhone : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DisableIfLegacyPhone)
    void Awake() override;
};
