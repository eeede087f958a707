/*
 * Lets code use the current world's clock as if its fields were static variables. The members of
 * Time are empty constants whose type names a Clock member, and each read or write looks the clock
 * up again, so it follows a change of the current world.
 */
#pragma once
// The current world's clock, read and written as Time::deltaTime, Time::timeScale = 0, ...
#include "platform/engine/Clock.h"
#include "platform/engine/WorldContext.h"

namespace plat {

// A field of the current world's clock. Holds nothing itself.
template <class T, T Clock::*M>
class ClockField {
public:
    // NoCurrentWorld must not return, because the next line dereferences the clock.
    static T& ref() {
        Clock* c = detail::currentWorld.clock;
        if (!c) detail::NoCurrentWorld("Time");
        return c->*M;
    }
    // Gives a copy of the value; with auto, a variable becomes another ClockField that still
    // follows the clock.
    operator T() const { return ref(); }
    // Const because the members of Time are constexpr: the write goes to the clock, not to this
    // object.
    const ClockField& operator=(T v) const {
        ref() = v;
        return *this;
    }
    const ClockField& operator+=(T v) const {
        ref() += v;
        return *this;
    }
    const ClockField& operator-=(T v) const {
        ref() -= v;
        return *this;
    }
    const ClockField& operator++() const {
        ++ref();
        return *this;
    }
};

struct Time {
    static constexpr ClockField<double, &Clock::time> time{};
    static constexpr ClockField<float, &Clock::deltaTime> deltaTime{};
    static constexpr ClockField<double, &Clock::unscaledTime> unscaledTime{};
    static constexpr ClockField<float, &Clock::unscaledDeltaTime> unscaledDeltaTime{};
    static constexpr ClockField<double, &Clock::fixedTime> fixedTime{};
    static constexpr ClockField<float, &Clock::fixedDeltaTime> fixedDeltaTime{};
    static constexpr ClockField<float, &Clock::timeScale> timeScale{};
    static constexpr ClockField<float, &Clock::maximumDeltaTime> maximumDeltaTime{};
    static constexpr ClockField<long long, &Clock::frameCount> frameCount{};
    static constexpr ClockField<double, &Clock::realtimeSinceStartup> realtimeSinceStartup{};
    static constexpr ClockField<bool, &Clock::inFixedTimeStep> inFixedTimeStep{};
};

}  // namespace plat
