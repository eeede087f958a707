#pragma once
// Campaign mission 12: through the hyper gate into the Senria nebula, where the enemy has laid
// ten mines on the route of the destroyer Valiant. The player clears them; halfway through,
// three heavy fighters warp in. With the last mine gone the Valiant warps in, and the player
// goes back through the nebula's gate to Juniper, warps home and docks.
#include <memory>

class Mission;

class ClearingTheWay {
public:
    static constexpr const char* kTitle = "Clearing The Way";
    static constexpr const char* kNebulaGate = "Hyper Gate in Nebula";
    static constexpr const char* kMinefield = "Nebula";
    static constexpr const char* kMineSpawner = "EnemySpawner";
    static constexpr const char* kValiantSpawner = "ValiantSpawner";
    static constexpr const char* kFighterSpawners = "DistantEnemySpawner";  // the tag; the first is used
    static constexpr const char* kFightersLine = "Destroyed all enemy fighters";
    static constexpr int kPrimaryWeapon = 6;  // the plasma blasters, unless the player prefers others
    static constexpr int kMines = 10;
    static constexpr float kMineRadius = 1500;
    static constexpr int kFightersAfterMines = 5;  // the fifth mine brings them
    static constexpr int kFighters = 3;
    static constexpr float kFighterRadius = 800;
    static constexpr int kFightersPoints = 100;
    static constexpr float kValiantAfter = 6;  // after the last mine
    static constexpr float kValiantRadius = 800;
    static constexpr float kClearAfter = 3;  // after the Valiant
    // The minefield stage's objectives, by their keys.
    static constexpr int kKillMines = 0, kKillFighters = 1, kWarpBack = 2;

    static std::unique_ptr<Mission> CreateMission();
};
