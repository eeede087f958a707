/*
 * Works out when a match ends from the room's properties and how much time is left. Begin computes
 * an end on the wall clock and, if the room allows, one on the server's clock; Remaining prefers
 * the latter. Call Begin before Remaining, since both ends start at 0.
 */
#include "multiplayer/MatchClock.h"

#include <cmath>
#include <cstdint>

#include "core/MyUtils.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/Format.h"
#include "platform/net/NetClient.h"

double MatchClock::EndFromRoom(const plat::PropertyTable& room, double now) {
    int64_t start = 0;
    float minutes = 0;
    // Read both first: a room with only one of them has no match length of its own.
    const bool hasStart = room.count(NetProtocol::kStartTime) &&
                          MyUtils::TryGetHashtableValue(room, NetProtocol::kStartTime, start);
    const bool hasTime =
        room.count(NetProtocol::kTime) && MyUtils::TryGetHashtableValue(room, NetProtocol::kTime, minutes);
    // A start of 1000 and a length of 5 minutes end at 1000 + 300 = 1300.
    if (hasStart && hasTime) return double(start) + double(minutes) * 60.0;
    return now + kDefaultMinutes * 60.0;
}

void MatchClock::Begin(const plat::PropertyTable& room) {
    matchEndTime = EndFromRoom(room, plat::WallClock::CurrentNow());
    int64_t serverStartMs = 0;
    float minutes = 0;
    onServerClock = room.count(NetProtocol::kServerStart) && room.count(NetProtocol::kTime) &&
                    MyUtils::TryGetHashtableValue(room, NetProtocol::kServerStart, serverStartMs) &&
                    MyUtils::TryGetHashtableValue(room, NetProtocol::kTime, minutes);
    // The start is in milliseconds and the length in minutes: 120000 ms and 10 minutes give 120 +
    // 600 = 720 seconds.
    if (onServerClock) serverEndTime = double(serverStartMs) / 1000.0 + double(minutes) * 60.0;
}

double MatchClock::Remaining() const {
    if (onServerClock) return serverEndTime - plat::NetClient::serverTime();
    return matchEndTime - plat::WallClock::CurrentNow();
}

std::string MatchClock::Countdown(double remainingSeconds) {
    // Written as a negated comparison so that NaN also gives "0:00" and is never cast to an
    // integer.
    if (!(remainingSeconds > 0)) return "0:00";
    const int64_t whole = int64_t(remainingSeconds);
    // For 3725.9 seconds, whole is 3725, which is 62 minutes; modulo 60 leaves 2, and the seconds
    // are 5, so the text is "2:05".
    const int minutes = int((whole / 60) % 60);
    const int seconds = int(whole % 60);
    return plat::Format("{0}:{1:00}", minutes, seconds);
}
