/*
 * Steers a missile, decides when it goes off and keeps its copies on other peers in step. Each
 * frame DoUpdate turns it through Guidance, tests target distance, proximity and age, and only
 * then lets the base class move it and cast for a hit. Those tests, the base's hit and a physics
 * contact end in OnImpact, which tells the copies, spawns the explosion, applies the splash and
 * recycles. A remote copy skips this: OnNetSerialize places it and RemoveRemoteMissile ends it.
 */
#include "flight/projectiles/HomingMissile.h"

#include <algorithm>
#include <cmath>

#include "flight/pool/Pool.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/projectiles/HomingMissileFields.h"
#include "flight/weapons/PredictTrajectory.h"
#include "flight/damage/SplashDamage.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "core/MultiplayerCalls.h"
#include "platform/engine/Essentials.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"

using namespace plat;

void HomingMissile::Register(TypeRegistry& types) {
    plat::Register<HomingMissile>(types, [](TypeBuilder<HomingMissile>& t) { HomingMissileFields(t); });
}

void HomingMissile::Awake() {
    Projectile::Awake();
    view = GetComponent<NetView>();
    // The copies on other peers follow the owner's stream of this missile's pose.
    if (view) view->observed = this;
}

void HomingMissile::Start() {
    if (explosionTemplate && Pool::Instance) Pool::Instance->RegisterObject(explosionTemplate, -1);
    damageDistanceSqr = damageDistance * damageDistance;
    maxDistanceForPredictiveSqr = maxDistanceForPredictive * maxDistanceForPredictive;
}

bool HomingMissile::NeedsNetworkSync() const {
    return !NetClient::offlineMode() && view;
}

// A viewId of 0 counts as neither a copy nor an owner's missile, so such a missile flies and
// detonates locally and sends no removal.
bool HomingMissile::IsRemoteCopy() const {
    return view && view->viewId != 0 && !view->isMine();
}

bool HomingMissile::IsOwnersMissile() const {
    return view && view->viewId != 0 && view->isMine();
}

void HomingMissile::LinkToWeapon(Weapon& weapon) {
    Projectile::LinkToWeapon(weapon);
    WeaponSystem* ws = weapon.transform()->parent() ? weapon.GetComponentInParent<WeaponSystem>() : nullptr;
    if (ws && ws->target) {
        // The lock is read once, at firing; if the weapon system changes its target later, this
        // missile keeps the old one.
        target = ws->target->transform();
        missileType = MissileType::Guided;
    } else {
        // A pooled missile still carries the target and type of its last shot, so both must be
        // written in this case too.
        target = nullptr;
        missileType = MissileType::Unguided;
    }
}

void HomingMissile::OnSpawned() {
    // Start has not run for a missile made and fired in the same frame.
    damageDistanceSqr = damageDistance * damageDistance;
    maxDistanceForPredictiveSqr = maxDistanceForPredictive * maxDistanceForPredictive;
    Projectile::OnSpawned();
    timer = 0;
    targetLastPos = Vector3::zero();
    proxCheckThrottle = 0;
}

void HomingMissile::OnDespawned() {
    Projectile::OnDespawned();
    // The id goes back so that the next shot can take it; a copy lets go of its claim too, so
    // that a late call for the old id finds nothing.
    if (view && view->viewId != 0 && !NetClient::offlineMode()) NetClient::ReleaseViewId(view.get());
}

// Turns by the fraction t of the way to the point: alignSpeed 1 and a 0.02 s frame give t = 0.02,
// about 2% of the remaining turn.
void HomingMissile::TurnToward(const Vector3& point, float t) {
    const Vector3 d = point - thisTransform->position();
    // On the exact point there is no direction for LookRotation to face.
    if (d.sqrMagnitude() <= 0) return;
    thisTransform->set_rotation(Quaternion::Lerp(thisTransform->rotation(), Quaternion::LookRotation(d), t));
}

// Without a target the missile holds its heading. The change to Predictive does not wait for
// guidanceDelay and is not undone here. With maxDistanceForPredictive 0 it stays Guided, since a
// squared distance is never below 0.
void HomingMissile::Guidance(float dt) {
    if (!target) return;
    const Vector3 tPos = target->position();
    if (missileType == MissileType::Guided) {
        if (timer > guidanceDelay) TurnToward(tPos, dt * alignSpeed);
        if ((tPos - thisTransform->position()).sqrMagnitude() < maxDistanceForPredictiveSqr)
            missileType = MissileType::Predictive;
    } else if (missileType == MissileType::Predictive) {
        const Vector3 aim = PredictTrajectory::Predict(thisTransform->position(), tPos, targetLastPos, dt, speed);
        // Written after the prediction, which needs the position from the call before.
        targetLastPos = tPos;
        TurnToward(aim, dt * alignSpeed);
    }
}

float HomingMissile::RangeToHostile() const {
    const Vector3 at = thisTransform->position();
    // The firer may be gone by now or carry no Enemy; null is passed on in both cases.
    const Enemy* firer = owner ? owner->GetComponent<Enemy>() : nullptr;
    if (!NetClient::offlineMode()) {
        float r = Enemy::RangeToNearest(at, Team::OtherPlayer, firer);
        // A bot's missile on the master is hostile to the local pilot as well.
        if (team != Team::Player) r = std::min(r, Enemy::RangeToNearest(at, Team::Player, firer));
        return r;
    }
    // Single player: the fuse answers to the other side of whoever fired.
    if (team == Team::Enemy)
        return std::min(Enemy::RangeToNearest(at, Team::Player, firer), Enemy::RangeToNearest(at, Team::Friend, firer));
    return Enemy::RangeToNearest(at, Team::Enemy, firer);
}

void HomingMissile::DoUpdate() {
    if (IsRemoteCopy()) return;
    const float dt = Time::deltaTime;
    Guidance(dt);
    // Each return after OnImpact matters: the missile has been given back and must not be tested
    // or moved again this frame.
    if (target && missileType != MissileType::Unguided &&
        (target->position() - thisTransform->position()).magnitude() <= detonationDistance) {
        OnImpact();
        return;
    }
    // The count has to pass 4, so the fuse is tested every fifth frame: counts 1 to 4 fail, 5
    // passes and starts over.
    if (proximityDistance > 0 && ++proxCheckThrottle > PROX_CHECK_THROTTLE) {
        proxCheckThrottle = 0;
        if (RangeToHostile() < proximityDistance) {
            OnImpact();
            return;
        }
    }
    timer += dt;
    // Running out of life is a full detonation, splash included.
    if (timer >= lifeTime) {
        OnImpact();
        return;
    }
    Projectile::DoUpdate();
}

void HomingMissile::OnCollisionEnter(const Collision&) {
    if (live()) OnImpact();
}

void HomingMissile::SpawnExplosion() {
    if (!explosionTemplate || !Pool::Instance) return;
    // The explosion is set back along the flight path: a distance of 3 puts it 3 units behind the
    // missile's position.
    Pool::Instance->Spawn(explosionTemplate, thisTransform->position() - thisTransform->forward() * explosionRearwardDistance,
                          Quaternion::identity(), true);
}

void HomingMissile::OnImpact() {
    if (!live()) return;
    // A copy goes off only on its owner's word: damage it dealt here would be dealt twice, and
    // to objects the other peers never see hit.
    if (IsRemoteCopy()) return;
    // Must go out before the recycle, because OnDespawned gives the view id back.
    if (IsOwnersMissile()) MultiplayerCalls::Send(view.get(), "RemoveRemoteMissile", {});
    SpawnExplosion();
    // Also before the recycle, while the missile still stands where it went off.
    SplashDamage::Apply(thisTransform->position(), damageDistance, damage, collideMask, team, netId);
    Projectile::OnImpact();
}

void HomingMissile::RemoveRemoteMissile() {
    if (!live()) return;
    if (view && view->messageInfo().view == view.get() && view->messageInfo().sender != view->ownerActor()) {
        Log::WarningFormat("HomingMissile on {0}: \"RemoveRemoteMissile\" from actor {1}, not its owner; ignored",
                           gameObject()->name(), view->messageInfo().sender);
        return;
    }
    // No splash here, since the owner's peer deals it. The base OnImpact is named explicitly
    // because this class's own returns early on a copy.
    SpawnExplosion();
    Projectile::OnImpact();
}

// Writer and reader must keep the same order, position and then rotation.
void HomingMissile::OnNetSerialize(NetStream& stream, const NetMessageInfo&) {
    if (stream.isWriting()) {
        stream.SendNext(thisTransform->position());
        stream.SendNext(thisTransform->rotation());
        return;
    }
    Vector3 p;
    Quaternion q;
    // Both values are read before either is used, so a short or unusable message leaves the last
    // pose in place.
    if (!stream.ReceiveNext(p) || !stream.ReceiveNext(q)) return;
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A NaN or infinity in one component makes the sum non-finite, so one test covers all three. A
    // length near 0 could not be divided by below, where (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(len) || len < 1e-3f) return;
    thisTransform->SetPositionAndRotation(p, Quaternion{q.x / len, q.y / len, q.z / len, q.w / len});
}
