#pragma once
// The missile and torpedo projectile. Fired while the weapon system holds a lock it turns toward
// the target and, once close, leads it through an intercept prediction; without a lock it flies
// straight. It detonates on a hit, near its target, by its proximity fuse or at the end of its
// life, and always splashes every Health around it, its firer's included. In a match only the
// owner's peer flies it: the other peers show a copy that takes its pose from the owner's stream
// and is removed by "RemoveRemoteMissile" when the owner's missile goes off.
#include "flight/projectiles/Projectile.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/net/NetObservable.h"

namespace plat {
class NetView;
}

class HomingMissile : public Projectile, public plat::NetObservable {
public:
    KORVANE_COMPONENT(HomingMissile)

    enum class MissileType { Unguided = 0, Guided = 1, Predictive = 2 };
    static constexpr int PROX_CHECK_THROTTLE = 4;

    MissileType missileType = MissileType::Unguided;
    plat::Ref<plat::Transform> target;
    float proximityDistance = 0;  // 0: no fuse
    float detonationDistance = 30;
    float damageDistance = 50;  // splash radius R
    float damageDistanceSqr = 2500;
    float damage = 50;  // at the centre
    float lifeTime = 5;
    float alignSpeed = 1;
    float guidanceDelay = 0;
    float maxDistanceForPredictive = 0;
    float maxDistanceForPredictiveSqr = 0;
    plat::TemplateRef explosionTemplate;
    float explosionRearwardDistance = 0;
    float timer = 0;
    plat::Vector3 targetLastPos;
    int proxCheckThrottle = 0;

    void LinkToWeapon(Weapon& weapon) override;
    void OnSpawned() override;
    void OnDespawned() override;
    void DoUpdate() override;
    void OnImpact() override;
    bool NeedsNetworkSync() const override;

    // On the copies: the owner's missile went off.
    void RemoveRemoteMissile();

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const plat::Collision& c) override;
    void OnNetSerialize(plat::NetStream& stream, const plat::NetMessageInfo& info) override;

protected:
    // A copy of another peer's missile: it neither flies nor detonates by itself.
    bool IsRemoteCopy() const;

private:
    bool IsOwnersMissile() const;
    void Guidance(float dt);
    void TurnToward(const plat::Vector3& point, float t);
    float RangeToHostile() const;
    void SpawnExplosion();

    plat::Ref<plat::NetView> view;
};
KORVANE_ENUM_NAMES(HomingMissile::MissileType, "Unguided", "Guided", "Predictive")
