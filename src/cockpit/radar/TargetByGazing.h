#pragma once
// The player's current target and lock state. Sits on an object that follows the pilot's head,
// so its forward axis is the gaze: while Select Target is held it picks among the radar's blips,
// and a lockable target in view builds a lock that guides the ship's weapons.
#include <memory>
#include <string>

#include "flight/TargetLock.h"
#include "platform/engine/Essentials.h"

namespace plat {
class AudioClip;
class AudioSource;
}  // namespace plat
class radar;
class radarTracked;
class Enemy;
class Health;
class WeaponSystem;

class TargetByGazing : public TargetLock {
public:
    KORVANE_COMPONENT(TargetByGazing)

    static constexpr int lockLevels = 8;

    plat::Ref<plat::AudioSource> audioPlayer;
    std::shared_ptr<plat::AudioClip> lockAchieved, lockLost, lockLevelChanged;
    std::shared_ptr<plat::AudioClip> gazeTargetingOn, gazeTargetingOff;
    float lockLevelMinPitch = 0.1f;
    float lockLevelMaxPitch = 1;
    plat::Ref<radar> Radar;

    float maxAngleToStartLocking = 30;
    float angleToBreakLock = 60;
    float timeToLockPerfect = 0.5f;
    float timeToLockAtMaxAngle = 1;
    float minDistanceForAngleIncrease = 50;
    float maxDistanceForAngleIncrease = 500;
    float angleIncreaseAtMinDistance = 30;

    bool canLockTarget = false;

    plat::Event<radarTracked*> OnTargetChanged;
    plat::Event<> OnSelectingTargetChanged;

    // Only a change (a destroyed target counts as none) drops the lock and tells the listeners.
    void set_Target(radarTracked* t);
    bool SelectingTarget() const { return selectingTarget; }
    void set_SelectingTarget(bool s);

    Health* TargetHealth() const { return targetHealth.get(); }
    WeaponSystem* Weapons() const { return ws.get(); }

    // Enemies always; other pilots in a match unless they fly for our own team.
    bool CanLock(const Enemy* e) const;
    // 0..8; 0 without a target.
    int GetLockLevel() const;
    // "No target", or the progress such as "37%" or "LOCKED 100%". The text is reused.
    const std::string& GetLockReadout();

    void TrackedItemDisabled(radarTracked* item) override;

    void Start() override;
    void Update() override;

private:
    // Picks among the radar's blips; true when the target changed.
    bool Select(const plat::Vector3& p, const plat::Vector3& f);
    void PlayOneShot(const std::shared_ptr<plat::AudioClip>& clip, float pitch);

    plat::Ref<Health> targetHealth;
    plat::Ref<WeaponSystem> ws;
    plat::Transform* thisTransform = nullptr;
    bool selectingTarget = false;
    float minDistanceForAngleIncreaseSqr = 0;
    float maxDistanceForAngleIncreaseSqr = 0;
    std::string readout;
};
