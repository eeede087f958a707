#pragma once
// One gun or launcher, fitted on a hardpoint by the weapon system or placed in a scene directly.
// It keeps its ammunition and rate of fire, fires one pooled projectile from each emitter per
// shot, and in a match tells the other peers about each shot so that they replay it.
#include <memory>
#include <string>
#include <vector>

#include "flight/Haptics.h"
#include "core/WeaponType.h"
#include "flight/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace plat {
class AudioClip;
class AudioSource;
class GameObject;
class NetView;
}  // namespace plat
class Bot;
class Engine;
class Health;
class Projectile;

class Weapon : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Weapon)

    using Type = WeaponType;

    static constexpr int INFINITE_AMMO = -1;
    static constexpr int NO_SAVE_AMMO_QTY = kNoSavedAmmo;

    std::string weaponName;  // what loadouts and weapon changes look for
    Type type = Type::Other;
    bool primary = true;
    bool guided = false;
    float fireRate = 1;  // shots per second
    float fireDelay = 1;
    double lastFireTime = -9999999;
    bool ready = true;  // may fire now; recomputed every frame
    int precreateInPool = -1;
    int ammo = INFINITE_AMMO;     // rounds left
    int maxAmmo = INFINITE_AMMO;  // full load
    float rechargeRate = 0;       // rounds regained per second
    float ammoFraction = 0;       // carried part of a round while recharging
    int ammoPerPickup = 1;
    plat::TemplateRef projectile;
    float projectileRange = 200;
    float projectileSpeed = 1;
    bool autoDespawnProjectile = true;
    float projectileLifetime = 200;
    std::vector<plat::Ref<plat::GameObject>> projectileEmitters;
    float baseInaccuracy = 0, maxInaccuracy = 0;  // degrees
    float inaccuracyPerShot = 0;
    float inaccuracyPerSecond = 0;  // negative to recover
    float inaccuracy = 0;
    plat::Ref<plat::GameObject> inaccuracyEffectObject;
    plat::Vector3 inaccuracymodelMovement;
    plat::Vector3 inaccuracyBaseLocalPosition;
    plat::Ref<plat::GameObject> muzzleFlash;  // re-shown on each shot
    plat::Ref<plat::AudioSource> audioSource;
    std::shared_ptr<plat::AudioClip> notReadySound, outOfAmmoSound;
    Team team = Team::Enemy;  // set by the weapon system when fitted
    plat::Ref<Health> owner;  // the ship's health
    int netId = 0;            // owner of the shots: actor number, bot id, 0 offline
    std::vector<plat::Ref<plat::GameObject>> visibleAmmo;  // one hidden per round spent
    std::shared_ptr<Haptics::HapticEffectBase> hapticEffect;  // the pulse of one shot
    plat::Ref<Haptics> haptics;                               // the ship's mixer, if any

    virtual void Fire(bool aTriggerHaptics);
    // Replays another peer's shot on this copy: no ammunition, sound or inaccuracy.
    void RemoteFire(const plat::Vector3& position, const plat::Quaternion& rotation,
                    const plat::Vector3& scale, float aSpeed, const plat::Vector3& aVelocity, int netViewId);

    static bool IsAllowed(const std::vector<Type>* allowedWeapons, Type t);
    std::string AmmoAsString() const;
    float AmmoPercent() const { return ammo == INFINITE_AMMO ? 1.0f : float(ammo) / float(maxAmmo); }
    bool AmmoIsInfinite() const { return ammo == INFINITE_AMMO; }
    bool FullAmmo() const { return AmmoIsInfinite() || ammo == maxAmmo; }
    bool WantGuidance() const { return guided && ammo != 0; }
    // "Empty", "Reloading", the infinity sign or the count.
    std::string GetAmmoReadout() const;

    // A missile pickup: applied on the ship owner's peer.
    void AddOneMissile();
    void RemoteAddOneMissile();

    // The projectile layer of a team ("Player" shoots on PlayerProjectiles ...); a bot's ship
    // always uses AllyProjectiles. -1 for Neutral, which has none.
    static int ProjectileLayer(Team t, bool isBot);

    plat::NetView* NetViewForShots() const { return wsNetView.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // One projectile from each emitter, after the ready and ammunition checks.
    void FireOnce(bool aTriggerHaptics);
    bool HasBot() const;

private:
    void MoveModel();
    void SpawnFrom(plat::GameObject* emitter, int layer);
    // A flash with a DeactivateAfterDelay stays lit while the gun keeps firing; any other is
    // restarted on each shot.
    void ShowMuzzleFlash();

    plat::Ref<Engine> engine;
    plat::Ref<plat::NetView> wsNetView;
    plat::Ref<Bot> bot;
};
