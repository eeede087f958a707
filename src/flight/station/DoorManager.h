#pragma once
// A trigger volume that opens one or two sliding doors when anything enters it.
#include "platform/engine/core/Component.h"

class Door;

class DoorManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DoorManager)

    plat::Ref<Door> door1, door2;  // either may be absent

    void OnTriggerEnter(plat::Collider& other) override;
};
