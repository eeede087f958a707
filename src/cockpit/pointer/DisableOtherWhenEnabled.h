#pragma once
// Switches other objects off while it is enabled and back on when it is disabled; on the player's
// radar these are the lights of the ship's radar blinker, looked up each time.
#include <vector>

#include "platform/engine/Essentials.h"

class DisableOtherWhenEnabled : public plat::Behaviour {
public:
    KORVANE_COMPONENT(DisableOtherWhenEnabled)

    std::vector<plat::Ref<plat::GameObject>> others;
    bool playerRadar = false;

    void OnEnable() override { SetOthers(false); }
    void OnDisable() override { SetOthers(true); }

private:
    void SetOthers(bool active);
};
