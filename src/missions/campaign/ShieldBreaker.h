#pragma once
// Campaign mission 10: with ion torpedoes fitted, destroy the shield generator of the enemy base
// in asteroid field XD239. Three waves of two fighters warp in, and once the base has seen the
// player its hangar launches six gunships. Running out of torpedoes with the generator still
// standing fails the mission 10 s after the last one was fired.
#include <memory>

#include "flight/EnemyType.h"

class Mission;
namespace plat {
class Rng;
}

class ShieldBreaker {
public:
    static constexpr const char* kTitle = "Shield Breaker";
    static constexpr const char* kField = "Asteroids With Base 2";
    static constexpr const char* kWaveSpawners = "DistantEnemySpawner";
    static constexpr const char* kWarpHome = "WarpDestination";
    static constexpr const char* kFailure = "You did not destroy the shield generator with your ion torpedoes";
    static constexpr int kPrimaryWeapon = 6;    // the plasma blasters
    static constexpr int kSecondaryWeapon = 7;  // the ion torpedo launcher
    static constexpr float kIncomingAt = 20;    // after arrival
    static constexpr float kFirstWaveAt = 30;
    static constexpr float kWaveInterval = 60;
    static constexpr int kWaves = 3;
    static constexpr int kWaveSize = 2;
    static constexpr float kWaveRadius = 1000;
    static constexpr float kLaunchDelays[] = {5, 15, 25, 35, 45, 55};
    static constexpr int kFighters = 12;  // six from the waves, six from the hangar
    static constexpr int kFighterPoints = 100;
    static constexpr float kFailDelay = 10;  // after the last torpedo

    static std::unique_ptr<Mission> CreateMission();

    // A wave's ship type at a difficulty's delta (index - 2): a whole number drawn from 0 to
    // 3 - delta, both ends included, gives Quick on 1 and Light otherwise.
    static EnemyType WaveType(plat::Rng& rng, int delta);
};
