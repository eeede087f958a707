// Campaign mission 13 played end to end on a flat screen, headless through the game's own
// scenes: picked from the menu's campaign list once mission 12 is won, straight out of
// Brinthorn's hangar (the mission has no briefing) to meet the waves sent at the station and the
// Valiant, the bombers first, then back into hangar 1 once the last is down, to the win
// dialog's total. And the pilot who stays in the hangar: told to get out at 45 s, failed at 60.
#include "e2e/IncomingE2ETest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/campaign/Incoming.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using plat::GameObject;

namespace {

// Easiest: two waves, 35 s apart, of two fighters (light, then heavy) and a bomber. The pilot
// launches, goes for the bombers first, turning off the line of bolts coming at it, and once the
// last attacker is down flies back into hangar 1. (On Easy the third wave's quick fighters cost
// the pilot its ship on about half the seeds tried, and the run three times as long.)
TEST_F(IncomingE2ETest, EveryWaveShotDownThePilotDocksAgainToTheWinDialog) {
    ASSERT_NO_FATAL_FAILURE(PlayIncoming());
    ExpectNoErrors();
}

// The pilot who never leaves the bay: "getoutthere" at 45 s, the mission failed at 60 with the
// Valiant's objective, and back to the menu. Stepped at a tenth of a second: nothing is flown.
TEST_F(IncomingE2ETest, StayingInTheHangarForAMinuteFailsTheMission) {
    plat::Random::InitState(13);
    ASSERT_NO_FATAL_FAILURE(Start(1));
    plat::AnalyticsSink::ClearRecorded();
    Seconds(float(started + 44 - plat::Time::time), 0.1f);
    EXPECT_FALSE(Heard("getoutthere"));
    Seconds(float(started + 61 - plat::Time::time), 0.1f);
    EXPECT_TRUE(Heard("getoutthere"));
    EXPECT_EQ(Obj(1)->State(), O::Failed);
    EXPECT_EQ(Obj(0)->State(), O::InProgress);
    bool reported = false;
    for (const auto& e : plat::AnalyticsSink::Recorded())
        reported = reported || e.line.find(Incoming::kHidFailure) != std::string::npos;
    EXPECT_TRUE(reported);
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 10));
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 13);
    ExpectNoErrors();
}

}  // namespace

void IncomingE2ETest::PlayIncoming() {
    plat::Random::InitState(13);
    ASSERT_NO_FATAL_FAILURE(Start(0));
    pilot->dodgeBolts = true;
    for (int i = 0; i < 72 * 10 && !doors->IsOpen(); ++i) NextFrame();
    ASSERT_TRUE(doors->IsOpen());
    const plat::Transform* hangar = GameObject::Find("Station/Hangar 1")->transform();
    ASSERT_TRUE(pilot->FlyTo(hangar->position() + plat::Vector3{0, 0, -300}, 20, 30));
    for (int i = 0; i < 72 * 3; ++i) NextFrame();
    EXPECT_FALSE(doors->IsOpen()) << "shut behind the pilot";

    pilot->firstChoice = [](const Enemy& e) { return e.enemyType == EnemyType::Bomber; };
    int kills = 0, damage = 0;
    auto fighting = [&] { return Obj(2)->State() != O::Complete || Obj(3)->State() != O::Complete; };
    for (int i = 0; i < 72 * 300 && fighting() && !m->isComplete; ++i) {
        if (!test::Pilot::NearestEnemy()) {
            NextFrame();  // between waves
            continue;
        }
        pilot->FightAll(60);
        kills += pilot->kills;
        damage += pilot->damageTaken;
        ASSERT_NE(test::Pilot::Ship(), nullptr) << "the pilot was lost";
    }
    ASSERT_NE(test::Pilot::Ship(), nullptr) << "the pilot was lost";
    std::printf(
        "[ incoming ] the last attacker down by %.1f s (%d kills by the pilot's own count), %d damage "
        "taken\n",
        plat::Time::time - started, kills, damage);
    ASSERT_FALSE(fighting());
    EXPECT_EQ(Obj(0)->State(), O::InProgress);
    EXPECT_EQ(Obj(1)->State(), O::InProgress);
    EXPECT_EQ(Obj(4)->State(), O::InProgress);
    for (const char* line : {"incoming", "incoming2", "incoming3"}) EXPECT_TRUE(Heard(line)) << line;
    EXPECT_FALSE(Heard("getoutthere"));

    ASSERT_TRUE(pilot->FlyIntoHangar(hangar, {0, 0, -1}, 120, [this] { return doors->IsOpen(); }));
    for (int i = 0; i < 72 * 12 && !m->isComplete; ++i) NextFrame();
    ASSERT_TRUE(m->isComplete);
    EXPECT_TRUE(Heard("won"));
    MissionWin* win = plat::RefCast<MissionWin>(
                          test::Pilot::Ship()->GetComponentInChildren<PlayerMovement>(true)->winDialog)
                          .get();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 40 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    Scores expected;
    if (!Heard("base50pc")) expected.emplace_back(Incoming::kBaseLine, 50);
    if (!Heard("valiant50pc")) expected.emplace_back(Incoming::kValiantLine, 50);
    expected.emplace_back("Completed the mission", 100);
    if (damage == 0) expected.emplace_back("Took no damage", 50);
    expected.emplace_back("Used no consumable ordinance", 50);
    EXPECT_EQ(m->scores, expected);
    int total = 0;
    for (const auto& [line, points] : expected) total += points;
    EXPECT_EQ(win->totalScoreText->text(), std::to_string(total));
    EXPECT_EQ(*Config::highestMission, 14);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Base"}));
}
