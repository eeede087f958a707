#pragma once
// Campaign mission 14, the last: the destroyer Valiant leaves Brinthorn for the enemy's asteroid
// base and the player escorts it along its path through the field against fighter waves. At the
// base the Valiant turns to face it, the base launches its gunships, and after a 20 s charge and
// a 9 s pause the Valiant's fusion beam destroys it. Losing the Valiant fails the mission; the
// base gone opens the warp home, and docking ends the campaign.
#include <memory>

#include "flight/EnemyType.h"

class Mission;

class FinalAssault {
public:
    static constexpr const char* kTitle = "Final Assault";
    static constexpr const char* kField = "Asteroids With Base 2";
    static constexpr const char* kParking = "Parking";                // the Valiant's berth at Brinthorn
    static constexpr const char* kToField = "ToAsteroidField";
    static constexpr const char* kValiantSpawner = "ValiantSpawner";  // where it comes out of warp
    static constexpr const char* kTurrets = "Stationary Turrets";    // the base's guns, asleep
    static constexpr const char* kWarpHome = "WarpDestination";
    static constexpr const char* kSpawners = "DistantEnemySpawner";  // the waves' spawners' tag
    static constexpr const char* kValiantTag = "Valiant";
    static constexpr const char* kValiantVoice = "Valiant";          // the character of its lines
    static constexpr const char* kBeamName = "Beam";                 // the fusion beam's weaponName
    static constexpr const char* kFailure = "The Valiant was destroyed";
    static constexpr const char* kFightersLine = "Destroyed all enemy fighters";
    static constexpr int kPrimaryWeapon = 6;
    static constexpr int kFighterPoints = 100;
    static constexpr int kFighters = 11;  // three waves of two and five from the hangar
    static constexpr float kLeaveWarpOut = 10;  // the Valiant leaves Brinthorn this long after launch
    static constexpr float kFirstWaveAt = 45;
    static constexpr int kWaves = 3, kWaveSize = 2;
    static constexpr float kWaveEvery = 60, kFastWaveEvery = 5;  // the latter once the Valiant is there
    static constexpr float kWaveRadius = 1500;
    // The hangar's five gunships, 5 s apart: all out before the beam has charged. Launched 10 s
    // apart, the last was still due when the base fell (33.5 s after the Valiant faced it,
    // usually as the launches began), and the fighters' bonus could never be had.
    static constexpr float kLaunchDelays[] = {0, 5, 10, 15, 20};
    static constexpr float kChargeTime = 20, kFireAfter = 9, kBaseGoesAfter = 4.5f;
    static constexpr float kWinDialogDelay = 6;
    static constexpr int kFinishingBlow = 999999;

    static std::unique_ptr<Mission> CreateMission();
};
