#pragma once
// Static access to the local player's ship. Only the handle so far; the ship sets it.
#include "platform/engine/PerWorld.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class PlayerSingleton : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerSingleton)
    // None while there is no player ship.
    static inline plat::PerWorld<plat::Ref<plat::GameObject>> player{};
};
