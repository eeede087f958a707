#pragma once
// Facts about the running game, as one world (one peer) sees them.
#include <string>

#include "platform/engine/PerWorld.h"

namespace plat {

class Application {
public:
    // Where preferences, leaderboards, analytics and crash reports live.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string dir);
    // The XDG data folder ($XDG_DATA_HOME/korvane or ~/.local/share/korvane).
    static std::string DefaultDataPath();

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    static bool isHeadless();
    static void SetHeadless(bool headless);
    static std::string deviceModel();
    static bool internetReachable();
    static void SetInternetReachable(bool reachable);
    static inline PerWorld<int> targetFrameRate{72};
    static inline PerWorld<int> backgroundLoadingPriority{2};  // 0 low .. 3 high
};

}  // namespace plat
