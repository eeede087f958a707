#pragma once
// Campaign mission 11: at the hyper gate to Fringar an enemy freighter comes through with four
// cargo containers of parts for the enemy base's shield, turrets welded on and three fighters
// behind it. The player destroys the containers (or the freighter) before its warp drive has
// charged; if it leaves with a container aboard, or the player leaves through the gate, the
// mission fails.
#include <memory>

class Mission;

class SupplyLines {
public:
    static constexpr const char* kTitle = "Supply Lines";
    static constexpr const char* kGate = "Hyper Gate";
    static constexpr const char* kArrival = "ArrivalSpawner";
    static constexpr const char* kFreighterObjective = "Destroy the enemy freighter";
    static constexpr const char* kFightersLine = "Destroyed all enemy fighters";
    static constexpr const char* kFreighterLine = "Destroyed the freighter";
    static constexpr const char* kEscapedFailure = "The freighter escaped with its cargo";
    static constexpr const char* kLeftFailure = "You left the mission area";
    static constexpr int kPrimaryWeapon = 6;    // the plasma blasters
    static constexpr int kSecondaryWeapon = 1;  // the kinetic lance
    static constexpr int kContainers = 4;
    static constexpr int kEscorts = 3;
    static constexpr int kFightersPoints = 50;
    static constexpr int kFreighterPoints = 50;
    // The clock from the stage's start: the freighter through at 9.3 s, the escorts at about
    // 32, 34 and 36 s, the warp-out at about 101 s, the outcome 5 s after it.
    static constexpr float kComingAt = 2;
    static constexpr float kFlashAfter = 7;  // after "coming"
    static constexpr float kFlash = 0.25f;   // the fade to white and back
    static constexpr float kFlashHold = 0.3f;
    static constexpr float kArrivalForward = 500;
    static constexpr float kSpawnRadius = 50;
    static constexpr float kTurretsAfter = 3;  // after the freighter
    static constexpr float kEscortsAfter = 15;
    static constexpr float kFirstEscort = 5;
    static constexpr float kEscortEvery = 2;
    static constexpr float kEscortRadius = 400;
    static constexpr float kNearlyAfter = 40;  // after the last escort
    static constexpr float kEnteringAfter = 20;
    static constexpr float kWarpOutAfter = 5;
    static constexpr float kOutcomeAfter = 5;  // after the warp-out began

    static std::unique_ptr<Mission> CreateMission();
};
