#pragma once
// The player's current target and lock state.
#include "platform/engine/Engine.h"

class radarTracked;

class TargetByGazing : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TargetByGazing)

    bool isLocked = false;
    float lockingPercentage = 0;
    plat::Event<radarTracked*> OnTargetChanged;

    radarTracked* Target() const { return target.get(); }
    // Only a change (a destroyed target counts as none) drops the lock and tells the listeners.
    void set_Target(radarTracked* t);

    // A target that is disabled or hidden from the radar is dropped.
    void TrackedItemDisabled(radarTracked* item);

private:
    plat::Ref<radarTracked> target;
};
