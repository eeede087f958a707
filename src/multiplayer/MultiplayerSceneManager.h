#pragma once
#include "platform/engine/PerWorld.h"
// The match scene manager. Only the process-wide "a match is running" flag so far.

class MultiplayerSceneManager {
public:
    static inline plat::PerWorld<bool> inMultiplayer{false};
};
