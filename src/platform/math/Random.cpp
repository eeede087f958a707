/*
 * Keeps one shared generator, created and seeded from the clock on first use.
 */
#include "platform/math/Random.h"

#include <chrono>

namespace plat {

Rng& Random::generator() {
    static Rng rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace plat
