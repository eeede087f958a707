#pragma once
// Campaign mission 4: scan three nav points in asteroid field XD239. A lurking fighter wakes at
// the second; an enemy base hides in the field. Seeing it reveals it on the radar, fails the scan
// points still under way, opens the warp home, and the base raises its shield and launches three
// quick fighters from its hangar.
#include <memory>

class Mission;
class MissionStage;

class ScoutAsteroidField {
public:
    static constexpr const char* kTitle = "Scout Asteroid Field";
    static constexpr const char* kField = "Asteroids With Base 2";
    static constexpr const char* kLurker = "EnemySpawnerInWaiting";
    static constexpr const char* kWarpHome = "WarpDestination";
    static constexpr int kLurkerId = 1;
    static constexpr int kScanPoints = 50;
    static constexpr int kLurkerPoints = 50;
    static constexpr int kQuickPoints = 100;
    static constexpr float kShieldDelay = 8;
    static constexpr float kLaunchDelays[] = {16, 26, 36};
    static constexpr float kWinDialogDelay = 6;

    static std::unique_ptr<Mission> CreateMission();

    // Shows the hidden base, still off the radar and unshielded; nothing once it is shown.
    static void ShowBase(const MissionStage& stage);
};
