/*
 * Holds one deadline in game time, which Start and Refresh set and Update compares with the clock
 * every frame.
 */
#include "flight/DeactivateAfterDelay.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"

void DeactivateAfterDelay::Register(plat::TypeRegistry& types) {
    plat::Register<DeactivateAfterDelay>(types, [](plat::TypeBuilder<DeactivateAfterDelay>& t) {
        t.Field("deactivateDelay", &DeactivateAfterDelay::deactivateDelay);
        t.Bind("Refresh", &DeactivateAfterDelay::Refresh);
    });
}

void DeactivateAfterDelay::Start() { deactivateAt_ = plat::Time::time + double(deactivateDelay); }

void DeactivateAfterDelay::Refresh() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Replaces the old deadline rather than adding to it: with a delay of 1, refreshes at 10.0 and
    // 10.6 switch off at 11.6.
    deactivateAt_ = plat::Time::time + double(deactivateDelay);
}

void DeactivateAfterDelay::Update() {
    if (plat::Time::time >= deactivateAt_) gameObject()->SetActive(false);
}
