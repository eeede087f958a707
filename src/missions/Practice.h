#pragma once
// Practice: a warp to an asteroid field where unarmed recon drones wait to be shot down. It has
// no end: for every fifth drone destroyed five more arrive, close by, and the player leaves
// through the menu. The warp drive is switched off on arrival so the field cannot be left.
#include <memory>

class EnemySpawner;
class Mission;
class MissionStage;

class Practice {
public:
    static constexpr const char* kTitle = "Practice";
    static constexpr const char* kScene = "Asteroids";
    static constexpr const char* kSpawner = "EnemySpawner";
    static constexpr const char* kKills = "DronesKilled";  // in the mission's counters
    static constexpr int kFirstWave = 10;
    static constexpr float kFirstSpread = 10000;
    static constexpr int kWave = 5;  // drones per later wave, and kills between waves
    static constexpr float kWaveSpread = 2000;

    static std::unique_ptr<Mission> CreateMission();

    // The spawner of the scene object "EnemySpawner"; none (logged) without one.
    static EnemySpawner* GetEnemySpawner(const MissionStage& stage);
    // The first wave: ten drones anywhere within 10000 of the spawner.
    static void SpawnDrones(EnemySpawner& spawner);
    // The player ship's warp drive set Offline; without a ship or a drive, an analytics report.
    static void DisableWarpDrive();
};
