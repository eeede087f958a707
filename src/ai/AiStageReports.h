#pragma once
// Reports of path following and turning to the current mission stage, when there is one.
class AI_FollowPath;
class AI_TurnTo;

class AiStageReports {
public:
    static void PathTravelled(AI_FollowPath* follower);
    static void PathComplete(AI_FollowPath* follower);
    static void TurnComplete(AI_TurnTo* turner);
};
