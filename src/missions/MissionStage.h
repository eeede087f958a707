#pragma once
// One stage of a mission: its handler slots for the game events.
#include "platform/engine/core/Event.h"

class AI_FollowPath;
class AI_TurnTo;
class Enemy;
class LocationTrigger;
class Mission;

class MissionStage {
public:
    int id = 0;                  // index of the stage in its mission
    Mission* mission = nullptr;  // set by Mission::AddNextStage
    plat::Event<Enemy*, LocationTrigger*> onLocationTrigger;
    // Raised by the AI's path following and turning directly.
    plat::Event<AI_FollowPath*> onAiPathTravelled;
    plat::Event<AI_FollowPath*> onAiPathComplete;
    plat::Event<AI_TurnTo*> onAiTurnComplete;
};
