#include "missions/MissionStage.h"

Objective* MissionStage::AddObjective(std::unique_ptr<Objective> o) {
    const int key = int(objectives.size());
    Objective* raw = o.get();
    objectives.insert_or_assign(key, std::move(o));
    return raw;
}

void MissionStage::FailIncompleteObjectives() {
    for (auto& [key, o] : objectives) {
        if (o->State() == Objective::OState::Pending || o->State() == Objective::OState::InProgress)
            o->set_State(Objective::OState::Failed);
    }
}
