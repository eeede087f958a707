/*
 * Registers the component without any fields, and stores what the mission flow reports at a
 * mission's end.
 */
#include "missions/NavCompController.h"

#include "platform/engine/data/TypeRegistry.h"

void NavCompController::Register(plat::TypeRegistry& types) {
    plat::Register<NavCompController>(types);
}

void NavCompController::OnMissionComplete(bool offerNext) {
    missionComplete = true;
    offerNextMission = offerNext;
}
