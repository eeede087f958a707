#pragma once
// Campaign mission 8: warp to the ice field and destroy the enemy's mining drones. 48 s after
// arrival a patrol of three light fighters and a heavy warps in; bringing all four down is a
// secondary goal worth 100. The last drone destroyed opens the warp home.
#include <memory>

class Mission;
class MissionStage;

class MiningOperations {
public:
    static constexpr const char* kTitle = "Mining Operations";
    static constexpr const char* kField = "Ice Field";
    static constexpr const char* kPatrolSpawner = "EnemySpawner";  // the spawners' tag
    static constexpr const char* kWarpHome = "WarpDestination";
    static constexpr const char* kToField = "ToIceField";
    static constexpr const char* kPatrolLine = "Destroyed all of the patrol fighters";
    static constexpr int kDrones = 3;
    static constexpr int kPatrolLights = 3;
    static constexpr int kPatrolSize = kPatrolLights + 1;  // and a heavy
    static constexpr int kPatrolPoints = 100;
    static constexpr float kPatrolRadius = 500;
    static constexpr float kPatrolCalledAfter = 40;  // the "patrol" line, from arrival
    static constexpr float kPatrolWarpsInAfter = 8;  // from that line

    static std::unique_ptr<Mission> CreateMission();

    // The patrol, warping in around one of the scene's spawners tagged "EnemySpawner" picked at
    // random: three light fighters on a sphere, a heavy within it. False when nothing came.
    static bool SpawnPatrol(const MissionStage& stage);
};
