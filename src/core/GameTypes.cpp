/*
 * Fills one type registry with the platform's component types and then the game's own, from the
 * ai, core, cockpit, flight, missions and multiplayer folders. The registry is passed by reference
 * from call to call and is the only thing that links them: nothing is returned or kept here. Group
 * functions register several types behind one call, while a class's own Register adds that class
 * and, where it has them, its named fields. The platform groups run first, then the ai group, then
 * the single classes.
 */
#include "core/GameTypes.h"

#include "cockpit/AssignEventSystemRay.h"
#include "cockpit/AssignWorldCam.h"
#include "cockpit/Bar.h"
#include "cockpit/CockpitGlass.h"
#include "cockpit/CruiseModeButton.h"
#include "cockpit/Dial.h"
#include "cockpit/Dials.h"
#include "cockpit/EventSystemConeUser.h"
#include "cockpit/EventSystemUser.h"
#include "cockpit/EventSystemWatcher.h"
#include "cockpit/GazeAiming.h"
#include "cockpit/GazePointerVisibility.h"
#include "cockpit/InputSelector.h"
#include "cockpit/LockedMouseCursor.h"
#include "cockpit/Haptics.h"
#include "cockpit/DisableOtherWhenEnabled.h"
#include "cockpit/RadarFlicker.h"
#include "cockpit/WorldSpaceOverlayUI.h"
#include "cockpit/MonitorHudHelper.h"
#include "cockpit/NavCompOpener.h"
#include "cockpit/MonitorFlicker.h"
#include "cockpit/HudScript.h"
#include "cockpit/PointerEnterExitNotifier.h"
#include "cockpit/PointerEnterExitSound.h"
#include "ai/AI_Target.h"
#include "ai/AiTypes.h"
#include "cockpit/CamSelector.h"
#include "cockpit/FarObjectRender.h"
#include "cockpit/FlashScreen.h"
#include "cockpit/GazeRotationPersist.h"
#include "cockpit/MeshOcclusionCheck.h"
#include "cockpit/RecenterView.h"
#include "cockpit/ScreenFader.h"
#include "cockpit/ShipMonitor.h"
#include "cockpit/TargetByGazing.h"
#include "cockpit/TargetHud.h"
#include "cockpit/TargetMonitor.h"
#include "cockpit/ToolTip.h"
#include "cockpit/ToolTipDisplay.h"
#include "cockpit/ViewpointAdjuster.h"
#include "cockpit/ViewpointHolder.h"
#include "cockpit/ViewpointManager.h"
#include "cockpit/RadarRotator.h"
#include "cockpit/ShowPilot.h"
#include "cockpit/radar.h"
#include "cockpit/reticle.h"
#include "core/AutoCpuGpuSpeed.h"
#include "core/CachedRandom.h"
#include "core/DisableIfLegacyPhone.h"
#include "core/EnableDisableVR.h"
#include "core/ExitByButtonPress.h"
#include "core/GamePause.h"
#include "core/HideDemoVersionText.h"
#include "core/Intro.h"
#include "core/IntroMenu.h"
#include "core/MenuSelector.h"
#include "core/TouchController.h"
#include "cockpit/GamepadConfig.h"
#include "multiplayer/ConnectionManager.h"
#include "core/IsSceneLoading.h"
#include "core/LoadMenuScene.h"
#include "core/LoadNextScene.h"
#include "core/PlatformEnableDisable.h"
#include "core/Pool.h"
#include "core/ReactivateMenuByButtonPress.h"
#include "core/RemoveLeaderboard.h"
#include "core/RenderNotifier.h"
#include "core/RoundRobin.h"
#include "core/ShowStoreLink.h"
#include "core/SituationalMusic.h"
#include "core/UpdateVersionText.h"
#include "core/UserNotification.h"
#include "core/VisitStorePage.h"
#include "flight/DetachChildrenOnDestroy.h"
#include "flight/Enemy.h"
#include "flight/Engine.h"
#include "flight/EnginePitchControl.h"
#include "flight/Hanger.h"
#include "flight/HangerDoors.h"
#include "flight/Health.h"
#include "flight/HyperDrive.h"
#include "flight/HyperFunnel.h"
#include "flight/HyperGateController.h"
#include "flight/HyperGateLightning.h"
#include "flight/HyperGateLightningTarget.h"
#include "flight/RotateAboutAxis.h"
#include "flight/ImpactManager.h"
#include "flight/InvertParentScale.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerGunControl.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/Projectile.h"
#include "flight/RandomBlinker.h"
#include "flight/WarpDrive.h"
#include "flight/WeaponSystem.h"
#include "flight/BeamProjectile.h"
#include "flight/BendyMissile.h"
#include "flight/BulletScript.h"
#include "flight/ProjectileSwitcher.h"
#include "flight/FirePeriodically.h"
#include "flight/Spread.h"
#include "flight/MissileLockWarning.h"
#include "flight/ProjectileUpdater.h"
#include "flight/SpaceMine.h"
#include "flight/StaggeredWeapon.h"
#include "flight/StraightProjectile.h"
#include "multiplayer/Bot.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerScoring.h"
#include "flight/radarTracked.h"
#include "flight/AreaDamage.h"
#include "flight/ChargingEffect.h"
#include "flight/Despawner.h"
#include "flight/Explosion.h"
#include "flight/HealthPickup.h"
#include "flight/HomingMissile.h"
#include "flight/Impactable.h"
#include "flight/IonShield.h"
#include "flight/IonTorpedo.h"
#include "flight/ItemSpawner.h"
#include "flight/MissilePickup.h"
#include "flight/PersistDamageEffects.h"
#include "flight/Pickup.h"
#include "flight/ShieldAnimation.h"
#include "flight/SpawnPickup.h"
#include "missions/LocationTrigger.h"
#include "missions/RoundSystem.h"
#include "multiplayer/OtherPlayer.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "missions/ChatterConsole.h"
#include "missions/ChatterManager.h"
#include "missions/CurrentLocation.h"
#include "missions/FakeMissionStart.h"
#include "missions/FreeFlightOnly.h"
#include "missions/MissionSceneManager.h"
#include "missions/MissionWin.h"
#include "missions/EndlessLeaderboard.h"
#include "missions/NavCompControl.h"
#include "missions/NavCompController.h"
#include "missions/NavCompTab.h"
#include "missions/LogPanel.h"
#include "missions/SystemPanel.h"
#include "missions/WarpPanel.h"
#include "missions/LoadoutPanel.h"
#include "missions/ObjectivePanel.h"
#include "missions/StatusPanel.h"
#include "missions/NavPoint.h"
#include "missions/ObjectiveMonitor.h"
#include "missions/PlayerSeesMe.h"
#include "missions/ScoreLine.h"
#include "missions/ShipFacingMe.h"
#include "missions/WarpRadarBlip.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/net/NetTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

// Adding a component takes two edits: its header above, which only makes the name visible, and its
// Register call in this body. No call depends on the platform, the headset or the game mode, so
// the same set is registered for a menu, a mission or a match. Components that care about such
// things decide for themselves later, as DisableIfLegacyPhone and EnableDisableVR do in Awake.
void RegisterGameTypes(plat::TypeRegistry& types) {
    // These six calls are free functions in the plat namespace, one for each platform area. A new
    // platform component belongs in its area's function rather than in the list of game classes
    // below.
    plat::RegisterAnimationTypes(types);
    plat::RegisterAudioTypes(types);
    plat::RegisterNetTypes(types);
    plat::RegisterPhysicsTypes(types);
    plat::RegisterRenderTypes(types);
    plat::RegisterUiTypes(types);
    // The ai folder has a group function of its own, so its components do not appear here one by
    // one. AI_Target is the exception, with a separate call further down.
    RegisterAiTypes(types);
    // From here on each line registers a single class. The order follows neither the alphabet nor
    // the folders strictly, so search the whole body before adding a class, to avoid naming it
    // twice.
    AutoCpuGpuSpeed::Register(types);
    CachedRandom::Register(types);
    // This one registers its type alone, having no fields to describe. EnableDisableVR, next, also
    // passes a function that names its four object lists. Those names are strings, so renaming a
    // member in C++ leaves the registered name as it was.
    DisableIfLegacyPhone::Register(types);
    EnableDisableVR::Register(types);
    Enemy::Register(types);
    ExitByButtonPress::Register(types);
    // Only the list of objects to hide is registered. The headset pointer and the six
    // subscriptions stay out because they are run-time state, set in OnEnable and cleared in
    // OnDisable.
    GamePause::Register(types);
    HideDemoVersionText::Register(types);
    Intro::Register(types);
    IntroMenu::Register(types);
    MenuSelector::Register(types);
    TouchController::Register(types);
    GamepadConfig::Register(types);
    ConnectionManager::Register(types);
    // GameFlow also calls this class directly, through its static OnLoading, before it requests
    // the menu scene. The class therefore serves both as a registered component and as a service
    // that needs no object at the call.
    IsSceneLoading::Register(types);
    LoadMenuScene::Register(types);
    LoadNextScene::Register(types);
    LocationTrigger::Register(types);
    PlatformEnableDisable::Register(types);
    Pool::Register(types);
    Projectile::Register(types);
    ReactivateMenuByButtonPress::Register(types);
    RemoveLeaderboard::Register(types);
    RenderNotifier::Register(types);
    RoundRobin::Register(types);
    ShowStoreLink::Register(types);
    SituationalMusic::Register(types);
    // Cockpit classes make up the run from here to NavCompOpener, except for OtherPlayer from
    // multiplayer and RoundSystem from missions.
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
    OtherPlayer::Register(types);
    RoundSystem::Register(types);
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
    UpdateVersionText::Register(types);
    UserNotification::Register(types);
    VisitStorePage::Register(types);
    // The lower-case names radar, radarTracked and, further up, reticle are the real class names,
    // and C++ tells case apart, so they must be spelled this way.
    radar::Register(types);
    // Flight classes run from here to PlayerSingleton. Several of them travel as pointers in
    // GameEvents: radarTracked in the two target events, HyperDrive in hyperEntered, and Health
    // and PlayerMovement inside ShipDeath.
    radarTracked::Register(types);
    Engine::Register(types);
    EnginePitchControl::Register(types);
    Hanger::Register(types);
    Health::Register(types);
    HyperDrive::Register(types);
    HyperFunnel::Register(types);
    HyperGateController::Register(types);
    HyperGateLightning::Register(types);
    HyperGateLightningTarget::Register(types);
    RotateAboutAxis::Register(types);
    InvertParentScale::Register(types);
    PlayerEnvironment::Register(types);
    PlayerGunControl::Register(types);
    PlayerMovement::Register(types);
    PlayerSingleton::Register(types);
    RecenterView::Register(types);
    ScreenFader::Register(types);
    FlashScreen::Register(types);
    ViewpointAdjuster::Register(types);
    // Holder and Manager are declared inside Viewpoint and need that prefix, whereas
    // ViewpointAdjuster above is a name of its own.
    Viewpoint::Holder::Register(types);
    Viewpoint::Manager::Register(types);
    WarpDrive::Register(types);
    WeaponSystem::Register(types);
    CamSelector::Register(types);
    DetachChildrenOnDestroy::Register(types);
    FarObjectRender::Register(types);
    GazeRotationPersist::Register(types);
    ImpactManager::Register(types);
    MeshOcclusionCheck::Register(types);
    MultiplayerSceneManager::Register(types);
    RandomBlinker::Register(types);
    AI_Target::Register(types);
    BeamProjectile::Register(types);
    BendyMissile::Register(types);
    BulletScript::Register(types);
    ProjectileSwitcher::Register(types);
    FirePeriodically::Register(types);
    Spread::Register(types);
    Bot::Register(types);
    MissileLockWarning::Register(types);
    MultiplayerEventLog::Register(types);
    MultiplayerScoring::Register(types);
    ProjectileUpdater::Register(types);
    SpaceMine::Register(types);
    StaggeredWeapon::Register(types);
    StraightProjectile::Register(types);
    // Weapon has no header of its own name among the includes above; its declaration arrives
    // through one of the others. Dropping an include that looks unneeded can therefore break this
    // line.
    Weapon::Register(types);
    HangerDoors::Register(types);
    // Mission classes fill the run from here to WarpRadarBlip. Two more from the same folder,
    // LocationTrigger and RoundSystem, are registered further up.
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
    // The rest of the list, down to SpawnPickup, comes from the flight folder.
    AreaDamage::Register(types);
    ChargingEffect::Register(types);
    Despawner::Register(types);
    Explosion::Register(types);
    HealthPickup::Register(types);
    HomingMissile::Register(types);
    Impactable::Register(types);
    IonShield::Register(types);
    IonTorpedo::Register(types);
    ItemSpawner::Register(types);
    MissilePickup::Register(types);
    PersistDamageEffects::Register(types);
    // Pickup follows HealthPickup and MissilePickup, while Projectile comes long before
    // BeamProjectile and StraightProjectile. The list thus keeps no rule of general names before
    // special ones, and a new class should not count on its neighbours' places.
    Pickup::Register(types);
    ShieldAnimation::Register(types);
    SpawnPickup::Register(types);
}
