/*
 * Registers the current and the full health as named fields; both start at 100 in the class, and
 * isAlive and GetHealthPercentage are computed from them.
 */
#include "flight/Health.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void Health::Register(plat::TypeRegistry& types) {
    plat::Register<Health>(types, [](plat::TypeBuilder<Health>& t) {
        t.Field("health", &Health::health);
        t.Field("fullHealth", &Health::fullHealth);
    });
}

void Health::OnDamage(int damage, Team fromTeam, int fromNetId) {
    plat::Log::ErrorFormat("Health.OnDamage({0}, {1}, {2}): damage is not built yet", damage, int(fromTeam),
                           fromNetId);
}
