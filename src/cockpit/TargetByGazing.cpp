/*
 * Holds the player's radar target and resets the lock when it changes.
 */
#include "cockpit/TargetByGazing.h"

#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void TargetByGazing::set_Target(radarTracked* t) {
    radarTracked* old = target.get();
    target = t;
    if (old == t) return;
    // Target and lock are settled before the event, so listeners read the new state.
    isLocked = false;
    lockingPercentage = 0;
    OnTargetChanged.Raise(t);
}

void TargetByGazing::TrackedItemDisabled(radarTracked* item) {
    if (item && item == target.get()) set_Target(nullptr);
}

void TargetByGazing::Register(plat::TypeRegistry& types) {
    plat::Register<TargetByGazing>(types);
}
