/*
 * Forwards each report straight to its own event in GameEvents, with the follower or turner that
 * reported as the argument.
 */
#include "ai/AiStageReports.h"

#include "core/GameEvents.h"

void AiStageReports::PathTravelled(AI_FollowPath* follower) {
    GameEvents::Get().aiPathTravelled.Raise(follower);
}

void AiStageReports::PathComplete(AI_FollowPath* follower) {
    GameEvents::Get().aiPathComplete.Raise(follower);
}

void AiStageReports::TurnComplete(AI_TurnTo* turner) {
    GameEvents::Get().aiTurnComplete.Raise(turner);
}
