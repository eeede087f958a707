/*
 * Moves its object onto the player's position in an endless coroutine started on enable; the
 * rotation is left alone.
 */
#include "flight/scenery/FollowPlayer.h"

#include "flight/PlayerSingleton.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void FollowPlayer::Register(TypeRegistry& types) {
    plat::Register<FollowPlayer>(types, [](TypeBuilder<FollowPlayer>& t) {
        t.Field("updateEvery", &FollowPlayer::updateEvery);
    });
}

void FollowPlayer::OnEnable() { StartCoroutine(Follow()); }

Routine FollowPlayer::Follow() {
    for (;;) {
        // Looked up anew each round, so a player that appears later is picked up; without one the
        // object stays put.
        if (const Transform* player = PlayerSingleton::playerTransform.get().get())
            transform()->set_position(player->position());
        co_await Wait::Seconds(updateEvery > 0 ? updateEvery : 0);
    }
}
