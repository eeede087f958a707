// The match ends on the calendar: the room's start time plus its length, read against the world's
// wall clock, which the test sets and steps.
#include <gtest/gtest.h>

#include <chrono>

#include "multiplayer/MatchClock.h"
#include "multiplayer/MatchSceneRules.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/World.h"

namespace {

constexpr int64_t kStart = 1798718400;  // 2026-12-31T12:00:00Z

TEST(MatchClock, ATenMinuteMatchEndsAfterTenMinutesOfWallClockInAFewFramesOfTestTime) {
    const auto began = std::chrono::steady_clock::now();
    plat::World world;
    world.wallClock().Set(double(kStart) + 20);  // joined 20 s into the match
    MatchClock clock;
    clock.Begin({{NetProtocol::kStartTime, kStart}, {NetProtocol::kTime, 10.0f}});
    EXPECT_EQ(clock.matchEndTime, double(kStart) + 600);
    EXPECT_EQ(MatchClock::Countdown(clock.Remaining()), "9:40");

    // Each frame is 1/72 s of real time; the wall clock also jumps 29 s between frames.
    int frames = 0;
    while (!clock.Ended() && frames < 1000) {
        world.Step(1.0f / 72);
        world.wallClock().Step(29);
        ++frames;
    }
    EXPECT_EQ(frames, 20) << "580 s in 20 jumps plus the frames' own 0.28 s";
    EXPECT_LE(clock.Remaining(), 0);
    EXPECT_GT(clock.Remaining(), -29);
    EXPECT_EQ(MatchClock::Countdown(clock.Remaining()), "0:00");

    // The master's map change restarts the clock from the same wall clock: a bot room plays ten
    // more minutes.
    plat::PropertyTable next = MatchSceneRules::MapChangeProperties(world.wallClock().NowSeconds(), "Nebula", true);
    MatchClock second;
    second.Begin(next);
    EXPECT_NEAR(second.Remaining(), 600, 1);
    world.wallClock().Step(599);
    EXPECT_FALSE(second.Ended());
    world.wallClock().Step(1.5);
    EXPECT_TRUE(second.Ended());

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_LT(took, 0.5) << "twenty minutes of match in " << took << " s";
}

TEST(MatchClock, ARoomWithoutStartOrLengthPlaysTenMinutesFromNowAndTheCountdownDropsHours) {
    plat::World world;
    world.wallClock().Set(double(kStart));
    for (const plat::PropertyTable& room : {plat::PropertyTable{},
                                            plat::PropertyTable{{NetProtocol::kStartTime, kStart - 3000}},
                                            plat::PropertyTable{{NetProtocol::kTime, 5.0f}}}) {
        MatchClock c;
        c.Begin(room);
        EXPECT_EQ(c.matchEndTime, double(kStart) + 600) << room.size();
    }
    struct Row {
        double remaining;
        const char* text;
    };
    for (const Row& r : {Row{600, "10:00"}, Row{61.9, "1:01"}, Row{0.4, "0:00"}, Row{-12, "0:00"},
                         Row{3725, "2:05"}}) {
        EXPECT_EQ(MatchClock::Countdown(r.remaining), r.text) << r.remaining;
    }
}

}  // namespace
