/*
 * Gathers the flight and combat components behind one entry point, which hands a single type
 * registry to the static Register of one class after another. Classes describe their own fields
 * and callable methods there, so this list holds no field names and a change to a field does not
 * touch it. The headers are needed because a static member can be called only where its class
 * definition is visible. The registry belongs to the caller; nothing is returned or kept here.
 */
#include "flight/FlightTypes.h"

#include "flight/AnimateSpriteSheet.h"
#include "flight/damage/AreaDamage.h"
#include "flight/Bot.h"
#include "flight/BillboardLaub.h"
#include "flight/projectiles/BeamProjectile.h"
#include "flight/projectiles/BendyMissile.h"
#include "flight/projectiles/BulletScript.h"
#include "flight/weapons/ChargingEffect.h"
#include "flight/damage/Despawner.h"
#include "flight/damage/DetachChildrenOnDestroy.h"
#include "flight/ExitByButtonPress.h"
#include "flight/Enemy.h"
#include "flight/Haptics.h"
#include "flight/drives/Engine.h"
#include "flight/drives/EnginePitchControl.h"
#include "flight/damage/Explosion.h"
#include "flight/weapons/FirePeriodically.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/station/Dock.h"
#include "flight/station/Door.h"
#include "flight/station/DoorManager.h"
#include "flight/station/OTween.h"
#include "flight/station/OpenCloseHanger.h"
#include "flight/LineRendererFollow.h"
#include "flight/SituationalMusic.h"
#include "flight/damage/Health.h"
#include "flight/pickups/HealthPickup.h"
#include "flight/projectiles/HomingMissile.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperFunnel.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/HyperGateLightning.h"
#include "flight/drives/HyperGateLightningTarget.h"
#include "flight/damage/ImpactManager.h"
#include "flight/damage/Impactable.h"
#include "flight/InvertParentScale.h"
#include "flight/damage/IonShield.h"
#include "flight/projectiles/IonTorpedo.h"
#include "flight/pickups/ItemSpawner.h"
#include "flight/weapons/MissileLockWarning.h"
#include "flight/pickups/MissilePickup.h"
#include "flight/damage/PersistDamageEffects.h"
#include "flight/pickups/Pickup.h"
#include "flight/PlayerEnvironment.h"
#include "flight/weapons/PlayerGunControl.h"
#include "flight/OtherPlayer.h"
#include "flight/LocationTrigger.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/projectiles/Projectile.h"
#include "flight/weapons/ProjectileSwitcher.h"
#include "flight/weapons/ProjectileUpdater.h"
#include "flight/RandomBlinker.h"
#include "flight/RotateAboutAxis.h"
#include "flight/ActivateAndOrphan.h"
#include "flight/scenery/AsteroidField.h"
#include "flight/scenery/FlyBy.h"
#include "flight/scenery/FollowPlayer.h"
#include "flight/scenery/MountWobble.h"
#include "flight/scenery/PositionOnLineSegment.h"
#include "flight/scenery/RandomRotateAboutZ.h"
#include "flight/scenery/RandomiseStartRotation.h"
#include "flight/scenery/ResetPosition.h"
#include "flight/scenery/RotateAboutX.h"
#include "flight/scenery/SmoothedMatch.h"
#include "flight/scenery/Tumbling.h"
#include "flight/scenery/TurnAndMove.h"
#include "flight/scenery/rock.h"
#include "flight/damage/ShieldAnimation.h"
#include "flight/pickups/SpawnPickup.h"
#include "flight/weapons/Spread.h"
#include "flight/weapons/StaggeredWeapon.h"
#include "flight/projectiles/StraightProjectile.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/pool/Pool.h"
#include "flight/radarTracked.h"
#include "flight/Thruster.h"
#include "flight/Thrusters.h"
#include "flight/SpeedEffectController.h"
#include "flight/DustMoteController.h"
#include "flight/ViewAngleCheck.h"
#include "flight/HideAfter.h"
#include "flight/RemoveIf.h"
#include "flight/Blinker.h"
#include "flight/Pulsewave.h"
#include "flight/GrowingPile.h"
#include "flight/HarvesterTractorBeam.h"
#include "flight/DeactivateAfterDelay.h"
#include "flight/RandomiseAudio.h"
#include "flight/AnimateBeam.h"
#include "flight/BlinkColours.h"
#include "flight/RandomEnable.h"
#include "flight/ParticleRotationToWorld.h"
#include "flight/damage/DespawnChildren.h"
#include "flight/scenery/BatchChildMeshes.h"
#include "platform/engine/data/TypeRegistry.h"

// Runs straight through without conditions and makes no check of its own for a type that is left
// out or listed twice. Adding a component takes two edits: its header above and its Register call
// here. Forgetting the call still compiles, so the compiler does not point to the gap.
void RegisterFlightTypes(plat::TypeRegistry& types) {
    LocationTrigger::Register(types);
    SituationalMusic::Register(types);
    // Haptics registers without a field list, because its bindings and pulse lists are filled at
    // run time. Effects written as JSON are read through the two FieldCodec specialisations that
    // live beside the class.
    Haptics::Register(types);
    Pool::Register(types);
    OtherPlayer::Register(types);
    Bot::Register(types);
    // Exposes just the menuTimer image. The hold's flags and start time are left out, as they are
    // working state that begins from the defaults in the class.
    ExitByButtonPress::Register(types);
    // This registers the class, not an entity. Live ships and stations are tracked in Enemy's own
    // per-world containers, uniqueEnemies and allEnemies, which are separate from the type
    // registry passed here.
    Enemy::Register(types);
    Projectile::Register(types);
    // The lower-case initial is the real spelling of the class, as it is for rock further down.
    // C++ names are case-sensitive, so tidying the call alone would not compile.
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
    ActivateAndOrphan::Register(types);
    AsteroidField::Register(types);
    FlyBy::Register(types);
    FollowPlayer::Register(types);
    MountWobble::Register(types);
    PositionOnLineSegment::Register(types);
    RandomRotateAboutZ::Register(types);
    RandomiseStartRotation::Register(types);
    ResetPosition::Register(types);
    RotateAboutX::Register(types);
    SmoothedMatch::Register(types);
    Tumbling::Register(types);
    TurnAndMove::Register(types);
    rock::Register(types);
    InvertParentScale::Register(types);
    PlayerEnvironment::Register(types);
    PlayerGunControl::Register(types);
    PlayerMovement::Register(types);
    PlayerSingleton::Register(types);
    WarpDrive::Register(types);
    WeaponSystem::Register(types);
    DetachChildrenOnDestroy::Register(types);
    ImpactManager::Register(types);
    RandomBlinker::Register(types);
    AnimateSpriteSheet::Register(types);
    BillboardLaub::Register(types);
    BeamProjectile::Register(types);
    BendyMissile::Register(types);
    BulletScript::Register(types);
    ProjectileSwitcher::Register(types);
    FirePeriodically::Register(types);
    Spread::Register(types);
    MissileLockWarning::Register(types);
    ProjectileUpdater::Register(types);
    StaggeredWeapon::Register(types);
    StraightProjectile::Register(types);
    Weapon::Register(types);
    HangerDoors::Register(types);
    Dock::Register(types);
    Door::Register(types);
    DoorManager::Register(types);
    OTween::Register(types);
    OpenCloseHanger::Register(types);
    LineRendererFollow::Register(types);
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
    Pickup::Register(types);
    ShieldAnimation::Register(types);
    SpawnPickup::Register(types);
    Thruster::Register(types);
    // A different class from Thruster in the line before, with its own header; the two calls
    // differ by one letter and both are needed.
    Thrusters::Register(types);
    SpeedEffectController::Register(types);
    DustMoteController::Register(types);
    ViewAngleCheck::Register(types);
    HideAfter::Register(types);
    RemoveIf::Register(types);
    Blinker::Register(types);
    Pulsewave::Register(types);
    // Registers one field, startingDepth, and binds SetHeight and AddHeight by name. The bound
    // names are strings, so renaming the C++ methods does not change them, and whoever calls by
    // name depends on the strings staying as they are.
    GrowingPile::Register(types);
    // Registers the reference to the pile along with the beam's growth rate, two ranges and angle.
    // The line, the sound and the list of targets are looked up in Start instead, so they do not
    // appear among the fields.
    HarvesterTractorBeam::Register(types);
    DeactivateAfterDelay::Register(types);
    RandomiseAudio::Register(types);
    AnimateBeam::Register(types);
    BlinkColours::Register(types);
    RandomEnable::Register(types);
    ParticleRotationToWorld::Register(types);
    DespawnChildren::Register(types);
    // The calls hand nothing to one another except the shared registry, so a new type can be added
    // after this line without touching the others.
    BatchChildMeshes::Register(types);
}
