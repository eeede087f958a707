#pragma once
// One mission: its identity, its stages and the current one, and when the current run began.
#include <map>
#include <string>
#include <vector>

#include "flight/Weapon.h"
#include "missions/MissionStage.h"

class Mission {
public:
    std::string title;
    int campaignNum = 0;                 // 0 for missions outside the campaign
    double startTime = 0;                // game time at which the current run began
    std::map<int, MissionStage> stages;  // keyed 0, 1, 2 ... in the order added
    int stageID = 0;                     // the current stage
    // The player's weapons at the start of the mission's stages.
    int primaryWeaponIndex = 0;
    int secondaryWeaponIndex = 1;
    bool forceMissionWeaponChoice = false;  // the two indices win over the preferred weapons
    std::vector<Weapon::Type> allowedWeapons{Weapon::Type::AutoCannon, Weapon::Type::FlakGun,
                                             Weapon::Type::ImageRecMissile, Weapon::Type::SwarmMissile};

    // Stores the stage under the next id.
    void AddNextStage(MissionStage s);
    // The stage stored under stageID, or none.
    MissionStage* currentStage();
};
