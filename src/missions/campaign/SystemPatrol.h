#pragma once
// Campaign mission 2: a first patrol of the Juniper system. After the briefing the pilot
// undocks from Brinthorn and warps in turn to the gas giant Kibinar, the hyper gate to Fringar,
// asteroid field XD239 and the ice field, where an enemy probe turns up and must be shot down
// before the warp home opens; then back to dock at Brinthorn.
#include <memory>

class Mission;
class MissionStage;
class Objective;

class SystemPatrol {
public:
    static constexpr const char* kTitle = "System Patrol";
    static constexpr const char* kProbeSpawner = "MiniDroneSpawner";  // a tag; one is picked at random
    static constexpr const char* kWarpDestination = "WarpDestination";
    static constexpr int kProbeEvent = 1;     // the timed event that brings the probe in
    static constexpr float kProbeAfter = 14;  // seconds after arriving at the ice field
    static constexpr float kProbeRadius = 500;
    static constexpr int kProbePoints = 100;

    static std::unique_ptr<Mission> CreateMission();

    // One Drone on the sphere of 500 round a random spawner tagged "MiniDroneSpawner", facing
    // the spawner's forward. False (logged) when the scene has no such spawner.
    static bool SpawnMiniDrone(const MissionStage& stage);
    // The scene objects of every MiningDrone in the scene, removed without a kill.
    static void RemoveMiningDrones();
};
