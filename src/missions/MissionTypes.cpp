#include "missions/MissionTypes.h"

#include "missions/briefing/BriefingComputer.h"
#include "missions/briefing/BriefingImageController.h"
#include "missions/briefing/PlayBriefing.h"
#include "missions/chatter/ChatterConsole.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/CurrentLocation.h"
#include "missions/survival/EndlessLeaderboard.h"
#include "missions/FakeMissionStart.h"
#include "missions/FreeFlightOnly.h"
#include "missions/navcomp/LoadoutPanel.h"
#include "missions/sensors/LocationTrigger.h"
#include "missions/navcomp/LogPanel.h"
#include "missions/MissionButtonController.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionWin.h"
#include "missions/navcomp/NavCompControl.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "missions/sensors/NavPoint.h"
#include "missions/sensors/ObjectiveMonitor.h"
#include "missions/navcomp/ObjectivePanel.h"
#include "missions/sensors/PlayerSeesMe.h"
#include "missions/RoundSystem.h"
#include "missions/ScoreLine.h"
#include "missions/sensors/ShipFacingMe.h"
#include "missions/StarRating.h"
#include "missions/navcomp/StatusPanel.h"
#include "missions/navcomp/SystemPanel.h"
#include "missions/navcomp/WarpHudLine.h"
#include "missions/navcomp/WarpPanel.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/navcomp/Worldmap.h"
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
    MissionButtonController::Register(types);
    StarRating::Register(types);
    EndlessLeaderboard::Register(types);
    NavCompControl::Register(types);
    NavCompController::Register(types);
    NavCompTab::Register(types);
    LogPanel::Register(types);
    SystemPanel::Register(types);
    WarpPanel::Register(types);
    WarpHudLine::Register(types);
    LoadoutPanel::Register(types);
    ObjectivePanel::Register(types);
    StatusPanel::Register(types);
    MapPanel::Register(types);
    Worldmap::Register(types);
    PlayBriefing::Register(types);
    BriefingComputer::Register(types);
    BriefingImageController::Register(types);
    NavPoint::Register(types);
    ObjectiveMonitor::Register(types);
    PlayerSeesMe::Register(types);
    ScoreLine::Register(types);
    ShipFacingMe::Register(types);
    WarpRadarBlip::Register(types);
}
