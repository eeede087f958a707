#include "missions/Missions.h"

#include "missions/Mission.h"

void Missions::OnLocationTrigger(Enemy* e, LocationTrigger* lt) {
    if (!currentMission) return;
    if (MissionStage* stage = currentMission->currentStage()) stage->onLocationTrigger.Raise(e, lt);
}
