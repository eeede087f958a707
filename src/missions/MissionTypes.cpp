#include "missions/MissionTypes.h"

#include "missions/ChatterConsole.h"
#include "missions/ChatterManager.h"
#include "missions/CurrentLocation.h"
#include "missions/EndlessLeaderboard.h"
#include "missions/FakeMissionStart.h"
#include "missions/FreeFlightOnly.h"
#include "missions/LoadoutPanel.h"
#include "missions/LocationTrigger.h"
#include "missions/LogPanel.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionWin.h"
#include "missions/NavCompControl.h"
#include "missions/NavCompController.h"
#include "missions/NavCompTab.h"
#include "missions/NavPoint.h"
#include "missions/ObjectiveMonitor.h"
#include "missions/ObjectivePanel.h"
#include "missions/PlayerSeesMe.h"
#include "missions/RoundSystem.h"
#include "missions/ScoreLine.h"
#include "missions/ShipFacingMe.h"
#include "missions/StatusPanel.h"
#include "missions/SystemPanel.h"
#include "missions/WarpPanel.h"
#include "missions/WarpRadarBlip.h"
#include "platform/engine/data/TypeRegistry.h"

void RegisterMissionTypes(plat::TypeRegistry& types) {
    LocationTrigger::Register(types);
    RoundSystem::Register(types);
    ChatterConsole::Register(types);
    ChatterManager::Register(types);
    CurrentLocation::Register(types);
    FakeMissionStart::Register(types);
    FreeFlightOnly::Register(types);
    MissionSceneManager::Register(types);
    MissionWin::Register(types);
    EndlessLeaderboard::Register(types);
    NavCompControl::Register(types);
    NavCompController::Register(types);
    NavCompTab::Register(types);
    LogPanel::Register(types);
    SystemPanel::Register(types);
    WarpPanel::Register(types);
    LoadoutPanel::Register(types);
    ObjectivePanel::Register(types);
    StatusPanel::Register(types);
    NavPoint::Register(types);
    ObjectiveMonitor::Register(types);
    PlayerSeesMe::Register(types);
    ScoreLine::Register(types);
    ShipFacingMe::Register(types);
    WarpRadarBlip::Register(types);
}
