#pragma once
// Whether this world plays a match or a single-player game. Every folder reads it (settings,
// pause, weapons, pickups), so it sits here rather than with the match's scene manager.
#include "platform/engine/PerWorld.h"

class GameMode {
public:
    static inline plat::PerWorld<bool> inMultiplayer{false};
};
