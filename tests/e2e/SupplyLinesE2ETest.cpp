// Campaign mission 11 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 10 is won, briefed, launched from Brinthorn's
// hangar, warped to the Fringar gate, where the test pilot shoots the four containers off the
// enemy freighter under its turrets' and escorts' fire, and home to dock, to the win dialog's
// total. And the freighter let go: the pilot keeps away, and the freighter warps out with its
// cargo, which fails the mission.
#include "e2e/SupplyLinesE2ETest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/campaign/SupplyLines.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using plat::GameObject;
using S = SupplyLines;

namespace {

// The containers, as the briefing asks, the escorts left to themselves: the warp home opens with
// the last container, and home to dock with the freighter still there, its objective failed on
// leaving it.
TEST_F(SupplyLinesE2ETest, FromTheCampaignListTheContainersShotOffAndHomeToDock) {
    ASSERT_NO_FATAL_FAILURE(PlaySupplyLines());
    ExpectNoErrors();
}

// The freighter let go: straight into the gate stage as a continuation there would start it
// (the way to it is the walkthrough's), the pilot keeps away, and the freighter warps out with
// its four containers: no kill paid, the mission failed 5 s on, the menu.
TEST_F(SupplyLinesE2ETest, TheFreighterLetGoWarpsOutWithItsCargoAndFailsTheMission) {
    plat::Random::InitState(11);
    Config::SetDifficulty(1);
    Config::highestMission = 11;
    for (const auto& each : registry().missions)
        if (each->campaignNum == 11) m = each.get();
    ASSERT_NE(m, nullptr);
    registry().currentMission = m;
    m->ResetMission(false);
    m->stageID = 2;
    registry().NextStage();
    ASSERT_TRUE(Arrive(m, 3));
    arrived = plat::Time::time;
    pilot = std::make_unique<test::Pilot>(world());
    plat::AnalyticsSink::ClearRecorded();
    // Away from the gate at full speed, out of the escorts' reach (they fly at 120, the ship at
    // 150), and left to coast there on the throttle held.
    ASSERT_TRUE(pilot->Face({0, 0, 1}, 5, 10, 1));
    pilot->HoldSpeed(1, 3);
    pilot->ReleaseAll();
    for (int i = 0; i < 150 && Failed().empty(); ++i) Seconds(1, 1.0f / 24);
    ASSERT_GT(test::Pilot::Ship()->GetComponent<Health>()->health, 0) << "the pilot was lost";
    std::printf("[ freighter] escaped, failed at %.1f s\n", plat::Time::time - arrived);
    EXPECT_EQ(Failed(), S::kEscapedFailure);
    EXPECT_NEAR(plat::Time::time - arrived, 106.3, 2);
    EXPECT_EQ(Live(EnemyType::Freighter), 0);
    EXPECT_TRUE(Heard("nearlyDestroy"));
    EXPECT_TRUE(Heard("entering"));
    EXPECT_FALSE(Heard("freighterkilled"));
    for (const auto& [line, points] : m->scores) EXPECT_NE(line, S::kFreighterLine) << "the warp-out is no kill";
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 15));
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 11);
    ExpectNoErrors();
}

}  // namespace

void SupplyLinesE2ETest::PlaySupplyLines() {
    plat::Random::InitState(11);
    m = StartFromCampaignList(11);  // mission 10 won
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->title, S::kTitle);
    ASSERT_TRUE(Arrive(m, 0));
    // The route from the gate to the field, then the gate alone.
    MapPanel* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    std::vector<std::string> shown;  // "<line heard last>: <map shown> <route drawn>", as it changes
    for (int i = 0; i < 72 * 90 && m->stageID == 0; ++i) {
        if (heard.empty()) Listen();
        NextFrame();
        const std::string now = (heard.empty() ? std::string("-") : heard.back()) + ": " +
                                (panel->map ? panel->map->systemName : std::string("none")) +
                                (panel->routeRenderer->enabled() ? " route" : "");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3"}));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "briefing1: Juniper route"), shown.end());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "briefing3: Juniper");
    heard.clear();

    ASSERT_TRUE(Arrive(m, 1));
    pilot = std::make_unique<test::Pilot>(world());
    HangerDoors* doors = GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    for (int i = 0; i < 72 * 10 && !doors->IsOpen(); ++i) NextFrame();
    ASSERT_TRUE(doors->IsOpen());
    const plat::Transform* hangar = GameObject::Find("Station/Hangar 1")->transform();
    ASSERT_TRUE(pilot->FlyTo(hangar->position() + plat::Vector3{0, 0, -400}, 20, 30));
    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 3));
    arrived = plat::Time::time;

    for (int i = 0; i < 72 * 15 && Live(EnemyType::Freighter) == 0; ++i) NextFrame();
    ASSERT_EQ(Live(EnemyType::Freighter), 1);
    // The containers only, as the briefing asks: the turrets, the hull and the escorts are left
    // to themselves.
    pilot->only = [](const Enemy& e) { return e.team == Team::Enemy && e.enemyType == EnemyType::Cargo; };
    int kills = 0, damage = 0;
    auto busy = [&] { return Obj(1)->State() != O::InProgress; };
    for (int i = 0; i < 400 && busy(); ++i) {
        if (!test::Pilot::NearestEnemy(pilot->only)) {
            Seconds(0.5f);  // before the freighter is through
            continue;
        }
        pilot->FightAll(10);
        kills += pilot->kills;
        damage += pilot->damageTaken;
        ASSERT_GT(test::Pilot::Ship()->GetComponent<Health>()->health, 0) << "the pilot was lost";
    }
    pilot->only = {};
    std::printf("[ freighter] cleared by %.1f s (%d kills by the pilot's own count), %d damage taken\n",
                plat::Time::time - arrived, kills, damage);
    ASSERT_EQ(Obj(1)->State(), O::InProgress);
    EXPECT_EQ(Live(EnemyType::Cargo), 0);
    for (const char* line : {"coming", "turrets", "escorts", "cargoDestroyed1", "cargoDestroyed2",
                             "cargoDestroyed3", "cargokilled"})
        EXPECT_TRUE(Heard(line)) << line;
    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 5));
    EXPECT_EQ(m->stages.at(3)->objectives.at(0)->State(), O::Failed) << "the freighter itself got away";
    doors = GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    ASSERT_TRUE(pilot->FlyIntoHangar(GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 120,
                                     [doors] { return doors->IsOpen(); }));
    for (int i = 0; i < 72 * 12 && !m->isComplete; ++i) NextFrame();
    ASSERT_TRUE(m->isComplete);
    MissionWin* win = plat::RefCast<MissionWin>(
                          test::Pilot::Ship()->GetComponentInChildren<PlayerMovement>(true)->winDialog)
                          .get();
    ASSERT_NE(win, nullptr);
    for (int i = 0; i < 40 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    int total = 0;
    for (const auto& [line, points] : m->scores) total += points;
    ASSERT_FALSE(m->scores.empty());
    // The escorts were left behind, and the turrets' hits cost the flawless flight's line.
    EXPECT_EQ(m->scores, (Scores{{"Completed the mission", 100}, {"Used no consumable ordinance", 50}}));
    EXPECT_EQ(win->totalScoreText->text(), std::to_string(total));
    EXPECT_EQ(total, 150);
    EXPECT_EQ(*Config::highestMission, 12);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Hyper Gate",
                                                "In Warp", "Base"}));
}
