/*
 * Picks the generator behind the random calls: the current world's, or a clock-seeded one per
 * thread.
 */
#include "platform/engine/Random.h"

#include <chrono>

#include "platform/engine/World.h"

namespace plat {

Rng& Random::generator() {
    if (World* w = World::CurrentOrNull()) return w->rng();
    thread_local Rng outside(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return outside;
}

}  // namespace plat
