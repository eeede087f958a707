#pragma once
// The pooled projectile base. A weapon takes one from the projectile sub-pool, links it to
// itself, places and speeds it up and calls OnSpawned; from then the projectile updater moves it
// every frame by ray-casting ahead, and a hit runs its impact handler.
#include "flight/damage/Surface.h"
#include "flight/Team.h"
#include "platform/engine/Essentials.h"
#include "platform/physics/RaycastHit.h"

class Health;
class Weapon;

class Projectile : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Projectile)

    static constexpr const char* EnemyShield = "EnemyShield";

    float speed = 0;
    plat::Vector3 velocity;  // inherited world velocity added to the forward motion
    float velocityMagnitude = 0;
    float RaycastAdvance = 2;  // look-ahead in frames of travel
    float initialStep = 0.1f;  // fraction of a frame's travel stepped at spawn
    Team team = Team::Enemy;
    int netId = 0;
    plat::Ref<Health> owner;  // never damaged by its own projectiles' direct hits
    plat::RaycastHit hitPoint;
    int collideMask = 0;
    bool impactShield = true;  // false passes through the shield layer
    float impactForce = 0;
    Surface surface = Surface::Bullet;

    virtual void LinkToWeapon(Weapon& weapon);
    virtual void OnDespawned();
    virtual void OnSpawned();
    virtual void DoUpdate();
    virtual void OnImpact();
    virtual bool NeedsNetworkSync() const { return false; }

    // Whether the projectile is in flight (spawned and not yet recycled).
    bool live() const { return live_; }

    void Awake() override;
    void OnDestroy() override;

protected:
    // One frame of travel along v (world units per second), with the ray cast ahead.
    void MoveForward(const plat::Vector3& v);
    // Pushes the hit body, damages the hit Health unless it is the owner, asks for an impact.
    // Without tellHealth the Health is left alone (a beam's touch that deals nothing yet).
    void ApplyDamage(int damage, bool tellHealth = true);
    plat::Transform* thisTransform = nullptr;

private:
    bool live_ = false;
};
