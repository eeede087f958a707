#pragma once
// Campaign mission 3: after a reported enemy scout. A warp to the patrol area, where a freighter
// wreck is scanned; a warp on to open space, where three enemy fighters attack at once; then
// home to dock at Brinthorn.
#include <memory>

class EnemySpawner;
class Mission;
class MissionStage;

class LoneFighter {
public:
    static constexpr const char* kTitle = "Lone Fighter";
    static constexpr const char* kSpawner = "EnemySpawner";
    static constexpr const char* kKills = "EnemiesKilled";  // in the mission's counters
    static constexpr int kFighters = 3;
    static constexpr float kSpread = 500;
    static constexpr int kFightersPoints = 100;

    static std::unique_ptr<Mission> CreateMission();

    // The spawner of the scene object "EnemySpawner"; none (logged) without one.
    static EnemySpawner* GetEnemySpawner(const MissionStage& stage);
};
