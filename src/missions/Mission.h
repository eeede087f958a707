#pragma once
// One mission: its stages and the current one.
#include <map>

#include "missions/MissionStage.h"

class Mission {
public:
    std::map<int, MissionStage> stages;  // keyed 0, 1, 2 ... in the order added
    int stageID = 0;                     // the current stage

    // Stores the stage under the next id.
    void AddNextStage(MissionStage s);
    // The stage stored under stageID, or none.
    MissionStage* currentStage();
};
