#pragma once
// The mission registry and flow. So far only its existence, the current mission and the menu
// entry; starting, continuing and leaving missions come with the registry itself.
#include <string>

class Mission;

class Missions {
public:
    static inline Missions* instance = nullptr;
    Mission* currentMission = nullptr;

    // Creates the registry once. No mission is registered yet.
    static void Init();
    static void EnteredMenu();
    void ClearCurrentMission() { currentMission = nullptr; }

    // Not available yet: logged as an error, nothing happens.
    static void StartMission(const std::string& title);
    static void ReturnToMenu();
};
