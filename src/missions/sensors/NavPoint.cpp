/*
 * Watches the player's distance to a marker while its objective is in progress. Bind supplies the
 * objective, and Update first drops it if it has gone, then sets the radar mark and tests the
 * range.
 */
#include "missions/sensors/NavPoint.h"

#include "flight/PlayerSingleton.h"
#include "flight/radarTracked.h"
#include "missions/Objective.h"
#include "platform/engine/data/TypeRegistry.h"

void NavPoint::Register(plat::TypeRegistry& types) {
    plat::Register<NavPoint>(types, [](plat::TypeBuilder<NavPoint>& t) { t.Field("id", &NavPoint::id); });
}

void NavPoint::Bind(Objective* o) {
    objective = o;
    // The handler does nothing; the subscription is held only because it turns inactive when the
    // objective goes, which the raw pointer cannot show.
    bound = o ? o->OnStateChanged.Add([](Objective*) {}) : plat::Subscription();
}

void NavPoint::Start() {
    blip = GetComponent<radarTracked>();
}

void NavPoint::Update() {
    // Must come before any use of the pointer, which would otherwise dangle.
    if (objective && !bound.active()) objective = nullptr;
    const bool active = objective && objective->State() == Objective::OState::InProgress;
    if (blip && blip->VisibleOnRadar() != active) blip->set_VisibleOnRadar(active);
    if (!active) return;
    plat::Transform* player = PlayerSingleton::playerTransform.get().get();
    // Squared lengths avoid a root: 99 units give 9801, under 10000, and count as reached, while
    // exactly 100 does not.
    if (player && (player->position() - transform()->position()).sqrMagnitude() < range * range)
        objective->OnReached(this);
}
