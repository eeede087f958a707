#pragma once
// Campaign mission 13: an enemy attack squadron has warped in at Brinthorn. The player launches
// to defend the station and the destroyer Valiant parked beside it against waves of fighters
// and bombers, one every 35 s, as many as the difficulty asks; once all are down the player
// docks again. Losing the station or the Valiant, or staying in the hangar for a minute, fails
// the mission.
#include <memory>

#include "flight/EnemyType.h"

class Mission;

class Incoming {
public:
    static constexpr const char* kTitle = "Incoming!";
    static constexpr const char* kParking = "Parking";
    static constexpr const char* kSpawners = "DistantEnemySpawner";  // the waves' spawners' tag
    static constexpr const char* kAlliedBase = "AlliedBase";         // the station, the bombers' aim
    static constexpr const char* kValiantTag = "Valiant";
    static constexpr const char* kDefence = "Station Defence";  // holds the asleep "Fight Services"
    static constexpr const char* kFightServices = "Fight Services";
    static constexpr const char* kBaseLine = "Protected Brinthorn from serious damage";
    static constexpr const char* kValiantLine = "Protected Valiant from serious damage";
    static constexpr const char* kHidFailure = "You hid in the hanger instead of defending the station.";
    static constexpr const char* kValiantFailure = "The Valiant was destroyed";
    static constexpr const char* kBaseFailure = "Space station Brinthorn was destroyed";
    static constexpr int kPrimaryWeapon = 6;
    static constexpr int kExitTrigger = 1;  // the location trigger at the hangar's mouth
    static constexpr int kHangar = 1;
    static constexpr int kNudgeEvent = 1, kHidEvent = 2;
    static constexpr float kNudgeAfter = 45, kHidAfter = 60;
    static constexpr float kCloseDoorsAfter = 1;
    static constexpr float kWaveEvery = 35;
    static constexpr float kFighterRadius = 800;
    static constexpr float kBomberRadius = 500;
    static constexpr int kProtectedPoints = 50;

    // The waves of a run: two fighters and a bomber each.
    struct Waves {
        int enemyWaves = 4;
        int enemyCount = 8;
        int bomberCount = 4;
        void SetEnemyWaves(int waves) {
            enemyWaves = waves;
            enemyCount = 2 * waves;
            bomberCount = waves;
        }
    };
    // Two waves on Easiest, one more per difficulty row.
    static Waves WavesFor(int difficultyIndex) {
        Waves w;
        w.SetEnemyWaves(difficultyIndex + 2);
        return w;
    }
    // Wave i's fighters: Light, Heavy, Quick, then round again.
    static EnemyType FighterOfWave(int wave) {
        constexpr EnemyType kTypes[] = {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick};
        return kTypes[wave % 3];
    }

    static std::unique_ptr<Mission> CreateMission();
};
