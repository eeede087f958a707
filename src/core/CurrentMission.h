#pragma once
// What the folders below the missions read of the mission being flown: its place in the
// campaign, its stage, its tooltips and the weapons it allows. The mission flow fills `source`
// when its registry is made; without it, or between missions, Get() has nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "platform/engine/PerWorld.h"

struct MissionFacts {
    const std::string* title = nullptr;
    int campaignNum = 0;  // 0 outside the campaign
    int stageId = -1;     // -1 with no current stage
    bool showTooltips = false;
    int primaryWeaponIndex = 0;
    int secondaryWeaponIndex = 1;
    bool forceWeaponChoice = false;
    const std::vector<WeaponType>* allowedWeapons = nullptr;
};

class CurrentMission {
public:
    static std::optional<MissionFacts> Get();
    static inline plat::PerWorld<std::function<std::optional<MissionFacts>()>> source{};
};
