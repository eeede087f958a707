#pragma once
// The end of a match on the calendar: the room's start time (Unix seconds, UTC) plus its length,
// read against the world's wall clock, so every peer ends the match at the same moment whatever
// its frame rate, and a test plays a ten-minute match in a few frames.
#include <string>

#include "platform/net/PropertyTable.h"

class MatchClock {
public:
    static constexpr double kDefaultMinutes = 10;

    double matchEndTime = 0;  // Unix seconds, UTC
    // The end on the server's clock (seconds), when the room gave its start on that clock.
    bool onServerClock = false;
    double serverEndTime = 0;

    // From the room's "starttime" and "time" (minutes); without both, ten minutes from `now`.
    static double EndFromRoom(const plat::PropertyTable& room, double now);
    // Starts counting for the room: against the server's clock when the room has "serverstart"
    // and "time", else against the world's wall clock.
    void Begin(const plat::PropertyTable& room);

    double Remaining() const;  // seconds left; negative once the end has passed
    bool Ended() const { return Remaining() <= 0; }
    // "m:ss" of the time left, whole hours left out; "0:00" once it has run out.
    static std::string Countdown(double remainingSeconds);
};
