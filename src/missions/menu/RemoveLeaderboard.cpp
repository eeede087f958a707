/*
 * Takes just this component off its object at Awake, after Config::Init; the object itself stays,
 * and the fields remain registered under their names.
 */
#include "missions/menu/RemoveLeaderboard.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"

void RemoveLeaderboard::Awake() {
    Config::Init();
    plat::Destroy(this);
}

void RemoveLeaderboard::Register(plat::TypeRegistry& types) {
    plat::Register<RemoveLeaderboard>(types, [](plat::TypeBuilder<RemoveLeaderboard>& t) {
        t.Field("leaderboard", &RemoveLeaderboard::leaderboard);
        t.Field("moveX", &RemoveLeaderboard::moveX);
    });
}
