#include "missions/Mission.h"

void Mission::AddNextStage(MissionStage s) {
    const int id = int(stages.size());
    s.id = id;
    s.mission = this;
    stages.insert_or_assign(id, std::move(s));
}

MissionStage* Mission::currentStage() {
    auto it = stages.find(stageID);
    return it == stages.end() ? nullptr : &it->second;
}
