/*
 * Answers with the pinned time once the clock has been set, and otherwise asks the system clock
 * afresh on each call.
 */
#include "platform/engine/WallClock.h"

#include <chrono>
#include <cmath>

#include "platform/engine/World.h"

namespace plat {

namespace {
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double WallClock::Now() const {
    return set_ ? now_ : SystemNow();
}

int64_t WallClock::NowSeconds() const {
    // Floor rounds down before 1970 too: -0.5 gives -1, where a plain cast would give 0.
    return int64_t(std::floor(Now()));
}

void WallClock::Set(double unixSeconds) {
    set_ = true;
    now_ = unixSeconds;
}

void WallClock::Step(double seconds) {
    if (!set_) Set(SystemNow());
    now_ += seconds;
}

double WallClock::CurrentNow() {
    World* w = World::CurrentOrNull();
    return w ? w->wallClock().Now() : SystemNow();
}

}  // namespace plat
