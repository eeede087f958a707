#include "flight/FlightTypes.h"

#include "flight/AnimateSpriteSheet.h"
#include "flight/AreaDamage.h"
#include "flight/BillboardLaub.h"
#include "flight/BeamProjectile.h"
#include "flight/BendyMissile.h"
#include "flight/BulletScript.h"
#include "flight/ChargingEffect.h"
#include "flight/Despawner.h"
#include "flight/DetachChildrenOnDestroy.h"
#include "flight/Enemy.h"
#include "flight/Engine.h"
#include "flight/EnginePitchControl.h"
#include "flight/Explosion.h"
#include "flight/FirePeriodically.h"
#include "flight/Hanger.h"
#include "flight/HangerDoors.h"
#include "flight/Health.h"
#include "flight/HealthPickup.h"
#include "flight/HomingMissile.h"
#include "flight/HyperDrive.h"
#include "flight/HyperFunnel.h"
#include "flight/HyperGateController.h"
#include "flight/HyperGateLightning.h"
#include "flight/HyperGateLightningTarget.h"
#include "flight/ImpactManager.h"
#include "flight/Impactable.h"
#include "flight/InvertParentScale.h"
#include "flight/IonShield.h"
#include "flight/IonTorpedo.h"
#include "flight/ItemSpawner.h"
#include "flight/MissileLockWarning.h"
#include "flight/MissilePickup.h"
#include "flight/PersistDamageEffects.h"
#include "flight/Pickup.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerGunControl.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/Projectile.h"
#include "flight/ProjectileSwitcher.h"
#include "flight/ProjectileUpdater.h"
#include "flight/RandomBlinker.h"
#include "flight/RotateAboutAxis.h"
#include "flight/ShieldAnimation.h"
#include "flight/SpaceMine.h"
#include "flight/SpawnPickup.h"
#include "flight/Spread.h"
#include "flight/StaggeredWeapon.h"
#include "flight/StraightProjectile.h"
#include "flight/WarpDrive.h"
#include "flight/Weapon.h"
#include "flight/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"

void RegisterFlightTypes(plat::TypeRegistry& types) {
    Enemy::Register(types);
    Projectile::Register(types);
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
    SpaceMine::Register(types);
    StaggeredWeapon::Register(types);
    StraightProjectile::Register(types);
    Weapon::Register(types);
    HangerDoors::Register(types);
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
}
