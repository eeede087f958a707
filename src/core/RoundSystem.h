#pragma once
// The wave-round mode. Only what the cockpit's text HUD reads so far.
#include "platform/engine/Essentials.h"

class RoundSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RoundSystem)

    int remainingEnemies = 0;
    int score = 0;
};
