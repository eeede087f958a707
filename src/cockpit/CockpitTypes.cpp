/*
 * Enters the cockpit's component classes in the given type registry, and the round animator's
 * state behaviours in a separate registry reached through static calls. For a component, control
 * passes to the class's own static Register, which hands over the class and, where it has them,
 * the names of its fields and callable methods. The three round states take another path: the
 * StateBehaviour helper files a factory under a name, and the animator side gets a new object from
 * it. A component added to the cockpit needs its include and its call here, or this function
 * leaves it unknown to the registry.
 */
#include <memory>

#include "cockpit/controls/GamepadClickUpdater.h"
#include "cockpit/controls/JoystickCheck.h"
#include "cockpit/controls/JoystickCorrection.h"
#include "cockpit/controls/LateLoadControls.h"
#include "cockpit/controls/VirtualJoystickEnabler.h"
#include "cockpit/controls/VirtualJoystickGrabber.h"
#include "cockpit/controls/VirtualJoystickLever.h"
#include "cockpit/pointer/FingerTipPoke.h"
#include "cockpit/pointer/LaserPointer.h"
#include "cockpit/pointer/ShowHideFakeHands.h"
#include "cockpit/CockpitTypes.h"

#include "cockpit/pointer/AssignEventSystemRay.h"
#include "cockpit/camera/AssignWorldCam.h"
#include "cockpit/displays/Bar.h"
#include "cockpit/camera/CamSelector.h"
#include "cockpit/displays/CockpitGlass.h"
#include "cockpit/displays/CruiseModeButton.h"
#include "cockpit/displays/Dial.h"
#include "cockpit/displays/Dials.h"
#include "cockpit/pointer/DisableOtherWhenEnabled.h"
#include "cockpit/pointer/EventSystemConeUser.h"
#include "cockpit/pointer/EventSystemUser.h"
#include "cockpit/pointer/EventSystemWatcher.h"
#include "cockpit/camera/FarObjectRender.h"
#include "cockpit/camera/FlashScreen.h"
#include "cockpit/controls/GamepadConfig.h"
#include "cockpit/pointer/GazeAiming.h"
#include "cockpit/pointer/GazePointerVisibility.h"
#include "cockpit/camera/GazeRotationPersist.h"
#include "cockpit/displays/HudScript.h"
#include "cockpit/pointer/InputSelector.h"
#include "cockpit/pointer/LockedMouseCursor.h"
#include "cockpit/pointer/MeshOcclusionCheck.h"
#include "cockpit/displays/MonitorFlicker.h"
#include "cockpit/displays/MonitorHudHelper.h"
#include "cockpit/pointer/NavCompOpener.h"
#include "cockpit/pointer/PointerEnterExitNotifier.h"
#include "cockpit/pointer/PointerEnterExitSound.h"
#include "cockpit/radar/RadarFlicker.h"
#include "cockpit/radar/RadarRotator.h"
#include "cockpit/camera/RecenterView.h"
#include "cockpit/camera/ScreenFader.h"
#include "cockpit/displays/ShipMonitor.h"
#include "cockpit/camera/ShowPilot.h"
#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/displays/TargetHud.h"
#include "cockpit/displays/TargetMonitor.h"
#include "cockpit/displays/ToolTip.h"
#include "cockpit/displays/ToolTipDisplay.h"
#include "cockpit/camera/ViewpointAdjuster.h"
#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "cockpit/pointer/WorldSpaceOverlayUI.h"
#include "cockpit/radar/radar.h"
#include "cockpit/radar/reticle.h"
#include "cockpit/controls/ChooseControl.h"
#include "cockpit/controls/ConfigButtonParent.h"
#include "cockpit/controls/ControlHelp.h"
#include "cockpit/rounds/BeforeRound.h"
#include "cockpit/rounds/LostRound.h"
#include "cockpit/rounds/RoundSystem.h"
#include "cockpit/rounds/WonRound.h"
#include "cockpit/camera/BillboardChildren.h"
#include "cockpit/camera/DisplaceDecal.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {
// The round animator's states, named in its asset; registered once for every world.
template <class T>
void StateBehaviour(const char* name) {
    // This registry is not part of the TypeRegistry passed in, so its entries outlast one call of
    // RegisterCockpitTypes. The check makes a second call harmless: the name is found and the
    // first factory stays. The lambda captures nothing and makes a new T each time it runs, so two
    // users of one state share no object through it. T needs a default constructor and must derive
    // from StateMachineBehaviour.
    if (!plat::StateBehaviourRegistry::Has(name))
        plat::StateBehaviourRegistry::Add(name, [] { return std::unique_ptr<plat::StateMachineBehaviour>(new T()); });
}
}  // namespace

// Fills the registry it is given and keeps no reference to it. The calls need no object, so each
// class listed must offer a static Register that takes the registry.
void RegisterCockpitTypes(plat::TypeRegistry& types) {
    GamepadConfig::Register(types);
    ConfigButtonParent::Register(types);
    ChooseControl::Register(types);
    ControlHelp::Register(types);
    // Target and lock state are not named as fields, so this enters the bare component; they start
    // from the defaults in the class.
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
    DisableOtherWhenEnabled::Register(types);
    RadarFlicker::Register(types);
    WorldSpaceOverlayUI::Register(types);
    MonitorHudHelper::Register(types);
    NavCompOpener::Register(types);
    radar::Register(types);
    RecenterView::Register(types);
    ScreenFader::Register(types);
    // FlashScreen derives from ScreenFader but names the inherited fade times and colour again in
    // its own Register, so a fade field added to the base has to be considered in both places.
    FlashScreen::Register(types);
    ViewpointAdjuster::Register(types);
    Viewpoint::Holder::Register(types);
    Viewpoint::Manager::Register(types);
    CamSelector::Register(types);
    FarObjectRender::Register(types);
    GazeRotationPersist::Register(types);
    MeshOcclusionCheck::Register(types);
    GamepadClickUpdater::Register(types);
    JoystickCheck::Register(types);
    JoystickCorrection::Register(types);
    LateLoadControls::Register(types);
    VirtualJoystickLever::Register(types);
    VirtualJoystickGrabber::Register(types);
    VirtualJoystickEnabler::Register(types);
    FingerTipPoke::Register(types);
    ShowHideFakeHands::Register(types);
    LaserPointer::Register(types);
    RoundSystem::Register(types);
    // These three are animator states, not components, so they do not go into types. The string is
    // the key the state is looked up by: changing it here without changing the animator asset
    // breaks the link, while renaming the C++ class alone does not.
    StateBehaviour<BeforeRound>("BeforeRound");
    StateBehaviour<WonRound>("WonRound");
    StateBehaviour<LostRound>("LostRound");
    BillboardChildren::Register(types);
    // Besides two fields this binds UpdatePosition by name. The decal's InvokeRepeating uses the
    // same string, so the two must stay equal.
    DisplaceDecal::Register(types);
}
