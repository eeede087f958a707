#pragma once
// Campaign mission 7: through the hyper gate to Fringar to find a missing patrol, where an enemy
// frigate holds the gate shut and launches fighters, more of them at higher difficulty. The
// frigate destroyed reopens the gate; back through it, the warp home and the dock.
#include <memory>

class Mission;

class LostPatrol {
public:
    static constexpr const char* kTitle = "Lost Patrol";
    static constexpr const char* kFrigateScene = "Frigate";
    static constexpr int kFightersPoints = 100;
    static constexpr float kLaunchDelay = 0.25f;  // after arrival: the fighters and objectives
    static constexpr int kLaunchEvent = 0;

    static std::unique_ptr<Mission> CreateMission();
    // The fighters the frigate launches at a difficulty index (0 Easiest to 4 Hardest).
    static int FighterCount(int difficultyIndex) { return difficultyIndex / 2 + 2; }
};
