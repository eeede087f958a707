#pragma once
// Process-wide facts about the running game.
#include <string>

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
    static int targetFrameRate;
    static int backgroundLoadingPriority;  // 0 low .. 3 high
};

}  // namespace plat
