#include "ai/AiStageReports.h"

#include "missions/Mission.h"
#include "missions/MissionStage.h"
#include "missions/Missions.h"

namespace {
MissionStage* CurrentStage() {
    if (!Missions::instance || !Missions::instance->currentMission) return nullptr;
    return Missions::instance->currentMission->currentStage();
}
}  // namespace

void AiStageReports::PathTravelled(AI_FollowPath* follower) {
    if (MissionStage* s = CurrentStage()) s->onAiPathTravelled.Raise(follower);
}

void AiStageReports::PathComplete(AI_FollowPath* follower) {
    if (MissionStage* s = CurrentStage()) s->onAiPathComplete.Raise(follower);
}

void AiStageReports::TurnComplete(AI_TurnTo* turner) {
    if (MissionStage* s = CurrentStage()) s->onAiTurnComplete.Raise(turner);
}
