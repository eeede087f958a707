#pragma once
// A world's calendar time, in Unix seconds (UTC). It follows the system clock until something
// sets it; a set clock then moves only with the world's frames (their real length) and explicit
// steps, so a test can play ten minutes of a match in a handful of frames.
#include <cstdint>

namespace plat {

class WallClock {
public:
    // Unix seconds now, with the fraction.
    double Now() const;
    // Whole Unix seconds, as room properties and leaderboards store them.
    int64_t NowSeconds() const;

    // Pins the clock to `unixSeconds`; it stops following the system clock.
    void Set(double unixSeconds);
    // Moves a set clock on by `seconds` (pinning it first when it still follows the system).
    void Step(double seconds);
    // Follows the system clock again.
    void Release() { set_ = false; }
    bool IsSet() const { return set_; }

    // The world's frame: a set clock moves with the frame's real length.
    void Advance(double realSeconds) {
        if (set_) now_ += realSeconds;
    }

    // The world being stepped (or the newest one); outside any world, the system clock.
    static double CurrentNow();

private:
    bool set_ = false;
    double now_ = 0;
};

}  // namespace plat
