/*
 * Picks a radar target from where this transform points and builds up a weapon lock on it. Each
 * frame Update first lets Select change the target while selection is active, then raises or
 * lowers the lock progress by the angle to the target, and finally gives the weapons the target
 * only while it is locked. Target changes go through set_Target, which restarts the lock. Progress
 * needs a lockable target and weapons that want guidance; without either it falls back to zero.
 */
#include "cockpit/radar/TargetByGazing.h"

#include <cmath>
#include <cstdio>

#include "cockpit/radar/radar.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/MatchRules.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

// The lock state, lockability and health all belong to the old target, so they are renewed before
// the events go out and listeners see a consistent state. Lockability is decided here once per
// target, not each frame.
void TargetByGazing::set_Target(radarTracked* t) {
    radarTracked* old = target.get();
    target = t;
    if (old == t) return;
    isLocked = false;
    lockingPercentage = 0;
    canLockTarget = t && CanLock(t->enemy.get());
    targetHealth = t ? t->GetComponent<Health>() : nullptr;
    OnTargetChanged.Raise(t);
    GameEvents::Get().targetSelected.Raise(t);
}

void TargetByGazing::set_SelectingTarget(bool s) {
    // Listeners hear only real changes, not each frame the control is held.
    if (s == selectingTarget) return;
    selectingTarget = s;
    OnSelectingTargetChanged.Raise();
}

// Team::Enemy can always be locked. Another player can be locked only when match rules exist and
// do not place them on this player's team; without rules the answer is no.
bool TargetByGazing::CanLock(const Enemy* e) const {
    if (!e) return false;
    if (e->team == Team::Enemy) return true;
    if (e->team != Team::OtherPlayer) return false;
    const MatchRules* rules = MatchRules::current;
    return rules && !rules->OnMyTeam(e->netId);
}

int TargetByGazing::GetLockLevel() const {
    if (!target) return 0;
    // Truncates, so with 4 levels a progress of 0.6 gives 2.4 and thus level 2, and the top level
    // is reached only at full progress.
    return int(lockingPercentage * float(lockLevels));
}

// Returns a reference to a member that the next call overwrites. A progress of 0.07 reads "07%", a
// full lock "LOCKED 100%".
const std::string& TargetByGazing::GetLockReadout() {
    if (!target) {
        readout = "No target";
        return readout;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d%%", isLocked ? "LOCKED " : "",
                  int(std::lround(lockingPercentage * 100)));
    readout = buf;
    return readout;
}

void TargetByGazing::TrackedItemDisabled(radarTracked* item) {
    if (item && item == target.get()) set_Target(nullptr);
}

void TargetByGazing::Start() {
    thisTransform = transform();
    ws = GetComponentInParent<WeaponSystem>();
    if (Config::isInMenu) set_enabled(false);
    // Squared once here, to be compared with a squared distance in Update; later changes to the
    // plain distances have no effect.
    minDistanceForAngleIncreaseSqr = minDistanceForAngleIncrease * minDistanceForAngleIncrease;
    maxDistanceForAngleIncreaseSqr = maxDistanceForAngleIncrease * maxDistanceForAngleIncrease;
}

void TargetByGazing::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float pitch) {
    if (!audioPlayer) return;
    audioPlayer->pitch = pitch;
    if (clip) audioPlayer->PlayOneShot(clip);
}

// One pass over the radar's slots keeps three candidates: the item closest to the line of sight,
// the nearest lockable one and the nearest of all. Returns true when the target changed, including
// to none.
bool TargetByGazing::Select(const Vector3& p, const Vector3& f) {
    radar* r = Radar.get();
    // A radar assigned in the scene goes before the registered instance.
    if (!r) r = radar::instance;
    radarTracked* nearest = nullptr;
    radarTracked* aimed = nullptr;
    radarTracked* lockable = nullptr;
    float nearestD = 1e11f, lockableD = 1e11f, bestDot = -1;
    if (r) {
        const float edgeCos = r->angle_to_edge_cos;
        for (const radar::BlipInfo& b : r->Blips()) {
            radarTracked* t = b.tracked.get();
            if (!t || !t->isActiveAndEnabled() || !t->VisibleOnRadar()) continue;
            const Vector3 to = t->transform()->position() - p;
            const float d = to.magnitude();
            // An item at the eye has no direction; it is still the nearest.
            const float dot = d > 0 ? Vector3::Dot(f, to / d) : -1;
            if (d < nearestD) {
                nearestD = d;
                nearest = t;
            }
            // Only the angle counts here: an item 5 degrees off at 900 beats one 10 degrees off at
            // 100, provided both lie inside the radar's edge.
            if (dot > edgeCos && dot > bestDot) {
                bestDot = dot;
                aimed = t;
            }
            if (d < lockableD && CanLock(t->enemy.get())) {
                lockableD = d;
                lockable = t;
            }
        }
    }
    // Aim comes first; lockable items and then plain distance decide only when nothing lies inside
    // the edge. With no candidates the choice is null and clears the target.
    radarTracked* choice = aimed ? aimed : lockable ? lockable : nearest;
    if (choice != target.get()) {
        set_Target(choice);
        isLocked = false;
        lockingPercentage = 0;
        return true;
    }
    return false;
}

void TargetByGazing::Update() {
    // Taken before anything below can alter the lock, so the end of the frame can tell which sound
    // is due. A locked target that dies is cleared below and so still gives the lost sound.
    const int startLevel = GetLockLevel();
    const bool startLocked = isLocked;
    WeaponSystem* weapons = ws.get();
    const bool guidance = weapons && weapons->wantGuidance;
    if (!guidance) isLocked = false;
    if (target && targetHealth && !targetHealth->isAlive()) set_Target(nullptr);

    const Vector3 p = thisTransform->position();
    const Vector3 f = thisTransform->forward();

    // With Virtual controllers selection is always on; otherwise it lasts while the control is
    // held.
    if (Config::motionControllers == Config::ControllerType::Virtual ||
        Config::GetKey(ShipControl::SelectTarget)) {
        if (!selectingTarget) {
            set_SelectingTarget(true);
            PlayOneShot(gazeTargetingOn, 1.2f);
        }
        // A new choice starts from scratch next frame: no sound, the weapons keep the old target.
        if (Select(p, f)) return;
    } else if (selectingTarget) {
        set_SelectingTarget(false);
        PlayOneShot(gazeTargetingOff, 0.6f);
    }

    if (target && canLockTarget && guidance) {
        const Vector3 tp = target->transform()->position();
        const float angle = MyUtils::AngleToTarget(tp, *thisTransform);
        const float s = (tp - p).sqrMagnitude();
        // A wider angle is allowed for near targets, shrinking to nothing at the far limit. The
        // range runs over squared distance, which spares a square root.
        const float extra = MyUtils::MapInterval(
            s, minDistanceForAngleIncreaseSqr, maxDistanceForAngleIncreaseSqr, angleIncreaseAtMinDistance, 0);
        const float dt = Time::deltaTime;
        // Three zones: with extra 2, start angle 10 and break angle 20, progress grows below 12
        // degrees, fades from 12 to 22 and drops to zero above 22.
        if (angle < extra + maxAngleToStartLocking) {
            const float t = MyUtils::MapInterval(angle, extra, extra + maxAngleToStartLocking,
                                                 timeToLockPerfect, timeToLockAtMaxAngle);
            // Here t is the seconds for a full lock at this angle: at 2 seconds, a 0.02 second
            // frame adds 0.01. A zero time adds nothing, which avoids dividing by it.
            if (t > 0) lockingPercentage += dt / t;
        } else if (angle > extra + angleToBreakLock) {
            lockingPercentage = 0;
        } else if (timeToLockPerfect > 0) {
            // Fading does not end a lock at once: isLocked stays set until progress reaches zero,
            // so a brief drift off the target is forgiven.
            lockingPercentage -= dt / timeToLockPerfect;
        }
        if (lockingPercentage >= 1) {
            lockingPercentage = 1;
            // The event goes out once per lock, not on each frame that progress is held at 1.
            if (!isLocked) {
                isLocked = true;
                GameEvents::Get().targetLocked.Raise(target.get());
            }
        } else if (lockingPercentage <= 0) {
            lockingPercentage = 0;
            isLocked = false;
        }
    } else {
        isLocked = false;
        lockingPercentage = 0;
    }

    // A lock gained or lost has its own sound, so the level sound is left out that frame. Level
    // sounds mark only a rise: with 4 levels, going from 0.49 to 0.51 moves from 1 to 2 and plays.
    if (isLocked != startLocked) {
        PlayOneShot(isLocked ? lockAchieved : lockLost, 1);
    } else if (!isLocked) {
        const int level = GetLockLevel();
        if (level > startLevel)
            PlayOneShot(lockLevelChanged, MyUtils::MapInterval(float(level), 0, float(lockLevels),
                                                               lockLevelMinPitch, lockLevelMaxPitch));
    }

    // A lock outlives the branches above only with a target present, so the target can be used
    // here without another check.
    if (weapons) weapons->target = isLocked ? target->gameObject() : nullptr;
}

void TargetByGazing::Register(plat::TypeRegistry& types) {
    plat::Register<TargetByGazing>(types, [](TypeBuilder<TargetByGazing>& t) {
        t.Field("audioPlayer", &TargetByGazing::audioPlayer);
        t.Field("lockAchieved", &TargetByGazing::lockAchieved);
        t.Field("lockLost", &TargetByGazing::lockLost);
        t.Field("lockLevelChanged", &TargetByGazing::lockLevelChanged);
        t.Field("gazeTargetingOn", &TargetByGazing::gazeTargetingOn);
        t.Field("gazeTargetingOff", &TargetByGazing::gazeTargetingOff);
        t.Field("lockLevelMinPitch", &TargetByGazing::lockLevelMinPitch);
        t.Field("lockLevelMaxPitch", &TargetByGazing::lockLevelMaxPitch);
        t.Field("Radar", &TargetByGazing::Radar);
        t.Field("maxAngleToStartLocking", &TargetByGazing::maxAngleToStartLocking);
        t.Field("angleToBreakLock", &TargetByGazing::angleToBreakLock);
        t.Field("timeToLockPerfect", &TargetByGazing::timeToLockPerfect);
        t.Field("timeToLockAtMaxAngle", &TargetByGazing::timeToLockAtMaxAngle);
        t.Field("minDistanceForAngleIncrease", &TargetByGazing::minDistanceForAngleIncrease);
        t.Field("maxDistanceForAngleIncrease", &TargetByGazing::maxDistanceForAngleIncrease);
        t.Field("angleIncreaseAtMinDistance", &TargetByGazing::angleIncreaseAtMinDistance);
    });
}
