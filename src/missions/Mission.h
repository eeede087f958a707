#pragma once
// One mission: its texts, its stages (rebuilt by its script at every start or continuation),
// the score lines and star levels of the current run, and the weapons it allows.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flight/weapons/Weapon.h"
#include "missions/MissionStage.h"
#include "platform/engine/core/Event.h"

class Mission {
public:
    static constexpr int kDifficulties = 5;  // one star level per difficulty row

    std::string title;
    std::string brief;                                    // the Log tab before completion
    std::string debrief;                                  // the Log tab once complete
    double startTime = 0;                                 // game time at which the current run began
    std::map<int, std::unique_ptr<MissionStage>> stages;  // keyed 0, 1, 2 ... in the order added
    std::map<std::string, int> int_values;                // the script's counters
    std::vector<std::pair<std::string, int>> scores;      // reason -> points, in the order added
    int stageID = 0;
    plat::Event<Mission*> onResetMission;  // the script's stage builder
    int campaignNum = 0;                   // 1 to 14; 0 outside the campaign. Set through set_CampaignNum
    bool isComplete = false;
    std::array<int, kDifficulties> highestStarLevel{};
    std::string chatterKey;
    int primaryWeaponIndex = 0;
    int secondaryWeaponIndex = 1;
    bool forceMissionWeaponChoice = false;
    std::vector<Weapon::Type> allowedWeapons{Weapon::Type::AutoCannon, Weapon::Type::FlakGun,
                                             Weapon::Type::ImageRecMissile, Weapon::Type::SwarmMissile};
    bool showTooltips = false;
    bool showMap = true;

    static const std::vector<Weapon::Type> allowedWeaponsAfterMining;
    static const std::vector<Weapon::Type> allowedWeaponsAfterCargo;

    const std::string& Title() const { return title; }

    // Gives the stage the next free id and this mission as owner, and stores it. Returns it.
    MissionStage* AddNextStage(std::unique_ptr<MissionStage> s);
    // The stage stored under stageID, or none.
    MissionStage* currentStage();

    int CampaignNum() const { return campaignNum; }
    // A campaign mission reads its stars for every difficulty from the store.
    void set_CampaignNum(int value);
    std::string GetMissionStarKey(int difficulty) const;

    // A fresh run: stage 0, not complete, no counters or scores, stages rebuilt by the script.
    // A continuation keeps the start time.
    void ResetMission(bool isContinue);
    // Raises the star level of the current difficulty; a campaign mission writes it at once.
    void StoreStarLevel(int newLevel);
    // Completion, no damage taken and no secondary ammunition used.
    void AddStandardScores();
    // Each reason counts once per run: a second line with the same reason is ignored.
    void AddScore(const std::string& reason, int points);
    int TotalScore() const;
};
