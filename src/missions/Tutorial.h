#pragma once
// Pilot training: radio instructions that teach the controls on the way out of the station to a
// nav point, through the nav computer's tabs, a warp to ten helpless targets in deep space and
// the homing missiles, on to a shut hyper gate and home to dock. Progress comes from timed
// events, location trigger 1 at the hangar's mouth, nav point 1, the first kill and the warp and
// dock events; every line is in the tutorial's chatter set.
#include <memory>

class Mission;
class MissionStage;

class Tutorial {
public:
    static constexpr const char* kTitle = "Tutorial";
    static constexpr const char* kTurretSpawner = "Turret Spawner";
    static constexpr const char* kWarpDestination = "TutorialWarpDestination";
    static constexpr const char* kSpawner = "EnemySpawner";
    static constexpr int kTrigger = 1;   // fills the hangar's mouth
    static constexpr int kNavPoint = 1;  // the first thing flown to
    static constexpr int kHangar = 1;    // launched from and docked in

    // Timed events: the nav point shown, the engine let go, the warp offered (stages 0 and 2).
    static constexpr int kShowNavPointEvent = 8;
    static constexpr int kEngineEvent = 1;
    static constexpr int kWarpEvent = 3;
    static constexpr float kShowNavPointAfter = 10;
    static constexpr float kEngineAfter = 25;
    static constexpr float kWarpAfterNavComp = 35;  // the seven tab lines take about this long
    static constexpr float kWarpAfterKill = 30;     // the four homing lines

    static constexpr int kTargets = 10;
    static constexpr float kTargetSpread = 800;  // radius round the spawner
    static constexpr float kWinDialogDelay = 6;
    // The seeker launcher: the homing lesson needs a missile that locks on.
    static constexpr int kSecondaryWeapon = 5;

    static std::unique_ptr<Mission> CreateMission();
    // The seven tab lines and the timed event that offers the warp once they are through.
    static void PlayNavCompExplanation(MissionStage& s);
    // Ten targets round the spawner, helpless: no firing, no steering, engines off, silent.
    static void SpawnTargets(const MissionStage& s);
};
