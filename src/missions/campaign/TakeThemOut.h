#pragma once
// Campaign mission 6: at the hyper gate to Vespera the player stops three waves of bombers with
// fighter escorts that fly for the gate. Any ship through the gate fails the mission, the
// player's own jump included; six bombers down open the warp home, and the five escorts are a
// secondary goal.
#include <memory>

#include "platform/engine/Routine.h"

namespace plat {
class GameObject;
}
class Enemy;
class EnemySpawner;
class Mission;

class TakeThemOut {
public:
    static constexpr const char* kTitle = "Take Them Out";
    static constexpr const char* kSpawner = "TakeThemOut_EnemySpawner";
    static constexpr int totalBombers = 6;
    static constexpr int totalFighters = 5;
    static constexpr int kFightersPoints = 100;
    // "near" is said at most this often, however many bombers cross the triggers.
    static constexpr float kNearInterval = 10;
    // How long the opening waits for the gate line to end before it goes on regardless: the line
    // lasts about 5 s from its start 2 s in, so a missing line delays the first wave by 8 s, not
    // for ever.
    static constexpr float kGateLineWait = 15;

    static std::unique_ptr<Mission> CreateMission();

    // One bomber brought in by warp on a circle of `radius` round the spawner, sent at `gate`
    // without firing, without breaking off and flying straight through whatever lies between.
    static Enemy* SpawnBomber(EnemySpawner& spawner, plat::GameObject* gate, float radius);
    // Ends when no enemy-side ship is left (looked at at once and then every second) or after
    // `seconds`.
    static plat::Routine WaitForSecondsOrNoEnemies(int seconds);
};
