#pragma once
// Campaign mission 1: the last leg of the pilot's transfer. A warp jump in Vespera to its hyper
// gate, one enemy fighter at the gate, the hyper jump to Juniper, a warp jump to station
// Brinthorn and docking there. No briefing: it opens in open space with a fade from black.
#include <memory>

class Mission;
class MissionStage;

class ArrivingAtBrinthorn {
public:
    static constexpr const char* kTitle = "Arriving at Brinthorn";
    static constexpr const char* kSky = "Vespera";  // under SkyBoxes/, both Vespera stages
    static constexpr const char* kSpawner = "EnemySpawner";
    static constexpr int kFighterPoints = 100;
    static constexpr float kFadeIn = 3;           // seconds from black at the start
    static constexpr float kWinDialogDelay = 6;   // extra, after docking, for the welcome line
    static constexpr float kLineDelay = 2;        // of both welcome lines
    static constexpr float kFighterSpread = 50;   // the fighter appears within this of the spawner

    static std::unique_ptr<Mission> CreateMission();

    static void FirstStageOnStart();
    static void FightStageOnStart(const MissionStage& stage);
    static void ExitHyperOnStart();
    static void DockStageOnStart();
};
