#pragma once
// Reports of path following and turning, for the current mission stage (through GameEvents).
class AI_FollowPath;
class AI_TurnTo;

class AiStageReports {
public:
    static void PathTravelled(AI_FollowPath* follower);
    static void PathComplete(AI_FollowPath* follower);
    static void TurnComplete(AI_TurnTo* turner);
};
