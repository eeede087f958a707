#include "cockpit/CockpitTypes.h"

#include "cockpit/AssignEventSystemRay.h"
#include "cockpit/AssignWorldCam.h"
#include "cockpit/Bar.h"
#include "cockpit/CamSelector.h"
#include "cockpit/CockpitGlass.h"
#include "cockpit/CruiseModeButton.h"
#include "cockpit/Dial.h"
#include "cockpit/Dials.h"
#include "cockpit/DisableOtherWhenEnabled.h"
#include "cockpit/EventSystemConeUser.h"
#include "cockpit/EventSystemUser.h"
#include "cockpit/EventSystemWatcher.h"
#include "cockpit/FarObjectRender.h"
#include "cockpit/FlashScreen.h"
#include "cockpit/ChooseControl.h"
#include "cockpit/ConfigButtonParent.h"
#include "cockpit/ControlHelp.h"
#include "cockpit/GamepadConfig.h"
#include "cockpit/GazeAiming.h"
#include "cockpit/GazePointerVisibility.h"
#include "cockpit/GazeRotationPersist.h"
#include "cockpit/Haptics.h"
#include "cockpit/HudScript.h"
#include "cockpit/InputSelector.h"
#include "cockpit/LockedMouseCursor.h"
#include "cockpit/MeshOcclusionCheck.h"
#include "cockpit/MonitorFlicker.h"
#include "cockpit/MonitorHudHelper.h"
#include "cockpit/NavCompOpener.h"
#include "cockpit/PointerEnterExitNotifier.h"
#include "cockpit/PointerEnterExitSound.h"
#include "cockpit/RadarFlicker.h"
#include "cockpit/RadarRotator.h"
#include "cockpit/RecenterView.h"
#include "cockpit/ScreenFader.h"
#include "cockpit/ShipMonitor.h"
#include "cockpit/ShowPilot.h"
#include "cockpit/TargetByGazing.h"
#include "cockpit/TargetHud.h"
#include "cockpit/TargetMonitor.h"
#include "cockpit/ToolTip.h"
#include "cockpit/ToolTipDisplay.h"
#include "cockpit/ViewpointAdjuster.h"
#include "cockpit/ViewpointHolder.h"
#include "cockpit/ViewpointManager.h"
#include "cockpit/WorldSpaceOverlayUI.h"
#include "cockpit/radar.h"
#include "cockpit/reticle.h"
#include "platform/engine/data/TypeRegistry.h"

void RegisterCockpitTypes(plat::TypeRegistry& types) {
    GamepadConfig::Register(types);
    ConfigButtonParent::Register(types);
    ChooseControl::Register(types);
    ControlHelp::Register(types);
    TargetByGazing::Register(types);
    AssignEventSystemRay::Register(types);
    AssignWorldCam::Register(types);
    Bar::Register(types);
    CockpitGlass::Register(types);
    GazeAiming::Register(types);
    GazePointerVisibility::Register(types);
    InputSelector::Register(types);
    LockedMouseCursor::Register(types);
    MonitorFlicker::Register(types);
    RadarRotator::Register(types);
    ShowPilot::Register(types);
    reticle::Register(types);
    CruiseModeButton::Register(types);
    Dial::Register(types);
    Dials::Register(types);
    HudScript::Register(types);
    ShipMonitor::Register(types);
    TargetHud::Register(types);
    TargetMonitor::Register(types);
    EventSystemConeUser::Register(types);
    EventSystemUser::Register(types);
    EventSystemWatcher::Register(types);
    PointerEnterExitNotifier::Register(types);
    PointerEnterExitSound::Register(types);
    ToolTip::Register(types);
    ToolTipDisplay::Register(types);
    Haptics::Register(types);
    DisableOtherWhenEnabled::Register(types);
    RadarFlicker::Register(types);
    WorldSpaceOverlayUI::Register(types);
    MonitorHudHelper::Register(types);
    NavCompOpener::Register(types);
    radar::Register(types);
    RecenterView::Register(types);
    ScreenFader::Register(types);
    FlashScreen::Register(types);
    ViewpointAdjuster::Register(types);
    Viewpoint::Holder::Register(types);
    Viewpoint::Manager::Register(types);
    CamSelector::Register(types);
    FarObjectRender::Register(types);
    GazeRotationPersist::Register(types);
    MeshOcclusionCheck::Register(types);
}
