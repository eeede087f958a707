/*
 * Hands one type registry to the static Register function of the components for the menus,
 * chatter, mission flow, nav computer, briefing and sensors, so that a single call covers the
 * whole area. No state is kept here, and what a component exposes is decided in its own Register
 * function.
 */
#include "missions/MissionTypes.h"

#include "missions/briefing/BriefingComputer.h"
#include "missions/briefing/BriefingImageController.h"
#include "missions/briefing/PlayBriefing.h"
#include "missions/chatter/ChatterConsole.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/chatter/MultiplayerCommConsole.h"
#include "missions/CurrentLocation.h"
#include "missions/survival/EndlessLeaderboard.h"
#include "missions/FakeMissionStart.h"
#include "missions/FreeFlightOnly.h"
#include "missions/navcomp/LoadoutPanel.h"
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
#include "missions/ScoreLine.h"
#include "missions/sensors/ShipFacingMe.h"
#include "missions/StarRating.h"
#include "missions/navcomp/ScoresPanel.h"
#include "missions/navcomp/StatusPanel.h"
#include "missions/navcomp/SystemPanel.h"
#include "missions/navcomp/WarpHudLine.h"
#include "missions/navcomp/WarpPanel.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/navcomp/Worldmap.h"
#include "missions/menu/HideDemoVersionText.h"
#include "missions/menu/Intro.h"
#include "missions/menu/IntroMenu.h"
#include "missions/menu/LoadMenuScene.h"
#include "missions/menu/MenuSelector.h"
#include "missions/menu/ReactivateMenuByButtonPress.h"
#include "missions/menu/ToggleTestingOfControls.h"
#include "missions/menu/RemoveLeaderboard.h"
#include "missions/menu/ShowStoreLink.h"
#include "missions/menu/TouchController.h"
#include "missions/menu/UpdateVersionText.h"
#include "missions/menu/VisitStorePage.h"
#include "missions/menu/AVConfig.h"
#include "missions/menu/SliderReadout.h"
#include "missions/menu/Manual.h"
#include "missions/menu/QuickStartDialog.h"
#include "missions/menu/MaterialSwitcher.h"
#include "missions/menu/MenuConfigUpdater.h"
#include "missions/menu/MusicUpdater.h"
#include "missions/ExitAlongPath.h"
#include "platform/engine/data/TypeRegistry.h"

// The registry is borrowed for the call and passed on by reference, and nothing is returned or
// checked. The list is written out by hand: a new component of this area needs its header included
// above and a line of its own in here.
void RegisterMissionTypes(plat::TypeRegistry& types) {
    HideDemoVersionText::Register(types);
    Intro::Register(types);
    IntroMenu::Register(types);
    LoadMenuScene::Register(types);
    MenuSelector::Register(types);
    ReactivateMenuByButtonPress::Register(types);
    ToggleTestingOfControls::Register(types);
    RemoveLeaderboard::Register(types);
    ShowStoreLink::Register(types);
    TouchController::Register(types);
    UpdateVersionText::Register(types);
    VisitStorePage::Register(types);
    ChatterConsole::Register(types);
    ChatterManager::Register(types);
    MultiplayerCommConsole::Register(types);
    CurrentLocation::Register(types);
    FakeMissionStart::Register(types);
    FreeFlightOnly::Register(types);
    MissionSceneManager::Register(types);
    // MissionWin shows what such a call does: it names the fields that can be set from data and
    // binds "Activate", the name by which its Begin later schedules the dialog to appear.
    MissionWin::Register(types);
    MissionButtonController::Register(types);
    StarRating::Register(types);
    EndlessLeaderboard::Register(types);
    NavCompControl::Register(types);
    // The mission flow looks for this component on the player ship when a mission completes, to
    // tell it whether a further mission can be offered.
    NavCompController::Register(types);
    NavCompTab::Register(types);
    LogPanel::Register(types);
    SystemPanel::Register(types);
    WarpPanel::Register(types);
    WarpHudLine::Register(types);
    LoadoutPanel::Register(types);
    ObjectivePanel::Register(types);
    StatusPanel::Register(types);
    ScoresPanel::Register(types);
    MapPanel::Register(types);
    Worldmap::Register(types);
    PlayBriefing::Register(types);
    BriefingComputer::Register(types);
    BriefingImageController::Register(types);
    // Fly-to objectives search the scene for this type and bind to the first one whose id matches.
    NavPoint::Register(types);
    ObjectiveMonitor::Register(types);
    PlayerSeesMe::Register(types);
    // The win dialog expects this component on each row it makes from its row template, and writes
    // the reason and the points through it.
    ScoreLine::Register(types);
    ShipFacingMe::Register(types);
    // Warp objectives make a "WarpBlip" template and look for this component on it; without it
    // they log an error and show no blip.
    WarpRadarBlip::Register(types);
    AVConfig::Register(types);
    SliderReadout::Register(types);
    Manual::Register(types);
    QuickStartDialog::Register(types);
    MaterialSwitcher::Register(types);
    MenuConfigUpdater::Register(types);
    MusicUpdater::Register(types);
    ExitAlongPath::Register(types);
}
