#pragma once
// The player's target and lock state as the ship's weapons and the radar's items see it. The
// cockpit's gaze targeter is one and keeps it up to date; flight, below the cockpit, holds it
// through this base.
#include "flight/radarTracked.h"
#include "platform/engine/Essentials.h"

class TargetLock : public plat::Behaviour {
public:
    bool isLocked = false;
    float lockingPercentage = 0;

    radarTracked* Target() const { return target.get(); }
    // A target that is disabled or hidden from the radar is dropped.
    virtual void TrackedItemDisabled(radarTracked* item) = 0;

protected:
    plat::Ref<radarTracked> target;
};
