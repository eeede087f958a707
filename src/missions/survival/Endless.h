#pragma once
// Survival: a hundred fights of growing size behind enemy lines, each in its own place and each
// followed by a warp jump, then docking at a friendly station. Every cleared fight is written as
// the player's score to the leaderboard of the chosen difficulty.
#include <memory>
#include <string>

class Mission;
class MissionStage;

class Endless {
public:
    static constexpr int kFights = 100;
    static constexpr int kMaxShips = 8;
    static constexpr float kShipSpread = 800;
    static constexpr float kFrigateSpread = 3000;

    // What fight c (counted from 1) brings in.
    struct FightPlan {
        int ships = 0;  // of random fighter types
        bool frigate = false;
        bool pickup = false;
    };
    static FightPlan PlanFor(int c);
    // The scene of fight n (counted from 0).
    static const char* SceneFor(int n);
    // The leaderboard of a difficulty: "Endless" and its index.
    static std::string LeaderboardName(int difficultyIndex);

    static std::unique_ptr<Mission> CreateMission();
    static MissionStage* CreateFightStage(Mission* m, int n);
};
