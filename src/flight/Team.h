#pragma once
#include "platform/engine/data/EnumNames.h"
// The side of an entity; COUNT sizes per-team arrays.

enum class Team : int {
    Player = 0,  // the local player's ship
    Friend = 1,  // allied ships
    Enemy = 2,
    Neutral = 3,      // scenery, evade markers, the environment as a damage source
    OtherPlayer = 4,  // other pilots' ships and bots in a match
    COUNT = 5,
};
// COUNT is a size, not a value content may name.
KORVANE_ENUM_NAMES(Team, "Player", "Friend", "Enemy", "Neutral", "OtherPlayer")
