#pragma once
// Keeps an object (a dust field, a far backdrop) around the player: every `updateEvery`
// seconds it moves to the player's ship.
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"
class FollowPlayer : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FollowPlayer)

    float updateEvery = 1;  // s

    void OnEnable() override;

private:
    plat::Routine Follow();
};
