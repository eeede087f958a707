#pragma once
// A computer-flown pilot of a match. Only its id so far; the bot's flight and names come with
// match bots.
#include "platform/engine/Essentials.h"

class Bot : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Bot)
    int id = 0;  // negative
};
