/*
 * Registers the component with its two fields; on waking it runs Config::Init, then passes itself,
 * not its object, to Destroy.
 */
#include "core/RemoveLeaderboard.h"

#include "core/Config.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace {
plat::RegisterType<RemoveLeaderboard> reg("RemoveLeaderboard", [](plat::TypeBuilder<RemoveLeaderboard>& t) {
    t.Field("leaderboard", &RemoveLeaderboard::leaderboard);
    t.Field("moveX", &RemoveLeaderboard::moveX);
});
}  // namespace

void RemoveLeaderboard::Awake() {
    Config::Init();
    plat::Destroy(this);
}
