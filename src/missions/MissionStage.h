#pragma once
// One stage of a mission: its handler slots for the game events.
#include "platform/engine/core/Event.h"

class Enemy;
class LocationTrigger;
class Mission;
class radarTracked;

class MissionStage {
public:
    int id = 0;                  // index of the stage in its mission
    Mission* mission = nullptr;  // set by Mission::AddNextStage
    plat::Event<Enemy*, LocationTrigger*> onLocationTrigger;
    plat::Event<radarTracked*> onTargetSelected;
};
