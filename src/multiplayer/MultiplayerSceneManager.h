#pragma once
// The match scene manager. Only the process-wide "a match is running" flag so far.

class MultiplayerSceneManager {
public:
    static inline bool inMultiplayer = false;
};
