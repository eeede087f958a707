#pragma once
// Campaign mission 9: at the hyper gate to Vespera the allied freighter Wader Bird comes through
// with four cargo containers, and the player protects it against four waves of fighters until
// its warp drive has charged and it warps to Brinthorn. Losing the freighter or all four
// containers, or leaving through the gate, fails the mission; the containers lost are missing
// from the freighter parked off the station at the end.
#include <array>
#include <memory>

class Mission;

class EscortDuty {
public:
    static constexpr const char* kTitle = "Escort Duty";
    static constexpr const char* kGate = "Hyper Gate";
    static constexpr const char* kArrival = "ArrivalSpawner";
    static constexpr const char* kDistant = "DistantEnemySpawner";  // the waves' spawners' tag
    static constexpr const char* kParking = "Parking";
    static constexpr const char* kFightersLine = "Destroyed all the enemy fighters";
    static constexpr const char* kCargoLine = "All cargo containers survived";
    static constexpr const char* kLeftFailure = "You left the Wader Bird unprotected";
    static constexpr const char* kCargoFailure = "All the cargo containers were destroyed";
    static constexpr const char* kFreighterFailure = "The freighter Wader Bird was destroyed";
    static constexpr int kContainers = 4;  // Cargo entities with ids 1 to 4
    static constexpr int kWaves = 4;       // a light and a heavy fighter each
    static constexpr int kFighters = 2 * kWaves;
    static constexpr int kFightersPoints = 50;
    static constexpr int kCargoPoints = 50;
    static constexpr float kArrivalAfter = 6;  // from the stage's start to the white flash
    static constexpr float kFlash = 0.25f;     // the fade to white and back
    static constexpr float kFlashHold = 0.3f;  // from the fade's start to the freighter
    static constexpr float kArrivalForward = 500;
    static constexpr float kSpawnRadius = 50;
    static constexpr float kFightersCalled = 15;  // after the arrival
    static constexpr float kFirstWave = 8;        // after the call
    static constexpr float kHeavyAfter = 1;       // after a wave's light fighter
    static constexpr float kWaveEvery = 30;
    static constexpr float kWaveRadius = 300;
    static constexpr float kWarpOutAfter = 5;     // after "entering"
    static constexpr float kEnteredAfter = 0.5f;  // after the warp-out began

    // Which containers came through the latest escort of a run, by id - 1 (front left, front
    // right, back left, back right). Kept by the mission, so a continuation of the run (which
    // rebuilds the stages) still parks the freighter without the containers lost.
    struct PersistentData {
        std::array<bool, kContainers> intact{true, true, true, true};
    };

    static std::unique_ptr<Mission> CreateMission();
};
