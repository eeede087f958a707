#pragma once
// Campaign mission 5: escort the station's harvester along its path through the ice field while
// three enemy patrols come for it. The mission fails when the harvester dies or when the player
// shoots up four volatile crystals; at the path's end the harvester warps home and the player
// follows it to dock.
#include <memory>

class Mission;
class MissionStage;

class Harvesting {
public:
    static constexpr const char* kTitle = "Harvesting";
    static constexpr const char* kField = "Ice Field";
    static constexpr const char* kParking = "Parking";
    static constexpr const char* kToField = "ToIceField";
    static constexpr const char* kHarvesterSpawner = "HarvesterSpawner";
    static constexpr const char* kWarpHome = "WarpDestination";
    static constexpr const char* kCrystalTag = "VolatileForHarvesting";
    static constexpr const char* kSpawnerTag = "EnemySpawner";
    static constexpr const char* kHarvesterLost = "The harvester was destroyed";
    static constexpr const char* kCrystalsLost = "Too many volatile crystals were destroyed";

    // The harvester launched at the undocking leaves by warp this long after the stage started.
    static constexpr float kLaunchWarpOut = 18;
    static constexpr float kFirstPatrol = 40;
    static constexpr float kPatrolGap = 50;
    static constexpr int kPatrols = 3;
    static constexpr int kFighters = 2 * kPatrols;  // a light and a heavy each
    static constexpr float kLightRadius = 500, kHeavyRadius = 400;
    static constexpr float kRollPeriod = 3;   // the belly turned to the nearest crystal
    static constexpr int kCrystalsToFail = 4;  // destroyed by the player
    static constexpr int kFighterPoints = 50;
    static constexpr int kHarvestPoints = 50;

    static std::unique_ptr<Mission> CreateMission();

    // One patrol, a light fighter on a sphere of 500 and a heavy one inside a sphere of 400, both
    // warping in, at a random spawner tagged "EnemySpawner" of the stage's scene.
    static void SpawnPatrol(const MissionStage& stage);
};
