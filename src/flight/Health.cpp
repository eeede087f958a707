#include "flight/Health.h"

#include "platform/engine/Log.h"

void Health::OnDamage(int damage, Team fromTeam, int fromNetId) {
    plat::Log::ErrorFormat("Health.OnDamage({0}, {1}, {2}): damage is not built yet", damage, int(fromTeam),
                           fromNetId);
}
