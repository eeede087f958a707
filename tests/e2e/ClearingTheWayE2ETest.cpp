// Campaign mission 12 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 11 is won, briefed with the Valiant's picture
// and the nebula's map, launched from Brinthorn, through the Juniper gate into the Senria nebula
// (the gate shut behind), the warp to the minefield, where the test pilot shoots the ten mines
// and the three heavies that come at the fifth through the controls alone, the Valiant warping
// in after the last mine; back through the nebula's gate, open again, the warp home and the dock,
// to the win dialog's total. And the pilot who flies into the mines without shooting: they blow
// up on it and the lost ship fails the mission.
#include "e2e/ClearingTheWayE2ETest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/ClearingTheWay.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RawImage.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;
using Scores = std::vector<std::pair<std::string, int>>;
using C = ClearingTheWay;

namespace {

TEST_F(ClearingTheWayE2ETest, FromTheCampaignListTheMinesAndHeaviesDownAndHomeThroughTheNebulaGate) {
    ASSERT_NO_FATAL_FAILURE(PlayClearingTheWay());
    ExpectNoErrors();
}

// Straight into the minefield as a continuation there would start it (the way to it is the
// walkthrough's), on the hardest row: the pilot flies at the mines without shooting, they lock
// on and blow up on it, and the lost ship fails the mission and goes back to the menu with
// mission 12 still to win.
TEST_F(ClearingTheWayE2ETest, APilotWhoFliesIntoTheMinesIsLostAndTheMissionFails) {
    plat::Random::InitState(12);
    Config::SetDifficulty(4);
    Config::highestMission = 12;
    m = ContinueAt(12, 7);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Arrive(m, 7));
    pilot = std::make_unique<test::Pilot>(world());
    plat::AnalyticsSink::ClearRecorded();
    auto isMine = [](const Enemy& e) { return e.enemyType == EnemyType::SpaceMine; };
    auto alive = [] {
        const GameObject* ship = test::Pilot::Ship();
        const Health* h = ship ? ship->GetComponent<Health>() : nullptr;
        return h && h->isAlive();
    };
    const double from = plat::Time::time;
    for (int i = 0; i < 12 && alive(); ++i)
        if (Enemy* mine = test::Pilot::NearestEnemy(isMine)) pilot->FlyTo(mine->transform()->position(), 20, 30);
    ASSERT_FALSE(alive());
    std::printf("[ mines    ] lost after %.0f s, %d mines left\n", plat::Time::time - from,
                Live(EnemyType::SpaceMine));
    EXPECT_LT(Live(EnemyType::SpaceMine), 10) << "blown up on the pilot";
    int died = 0;
    for (const auto& e : plat::AnalyticsSink::Recorded())
        died += e.name == "level_fail" && std::get<std::string>(e.fields.at("reason")) == "died";
    EXPECT_EQ(died, 1);
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 15));
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 12);
}

}  // namespace

void ClearingTheWayE2ETest::PlayClearingTheWay() {
    plat::Random::InitState(12);
    ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(12, C::kTitle));  // mission 11 won
    const plat::Transform* frame = GameObject::Find("Projector/Picture")->transform();
    const plat::RawImage* picture = frame->Find("Frame")->GetComponent<plat::RawImage>();
    const MapPanel* panel = GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
    WatchBriefing(m, 120, [&] {
        std::string now;
        if (picture->gameObject()->activeInHierarchy()) now += " " + picture->texture;
        if (panel->gameObject()->activeInHierarchy() && panel->map) {
            now += " map " + panel->map->systemName;
            if (panel->routeRenderer->enabled()) now += " route " + std::to_string(panel->routeRenderer->positionCount());
        }
        NoteShown(now);
    });
    // The Valiant, then her route gate to gate, then the field alone.
    EXPECT_EQ(shown, (std::vector<std::string>{"-:", "briefing1: Briefing/Images/Valiant",
                                               "briefing2: map Senria Nebula route 2",
                                               "briefing3: map Senria Nebula route 2",
                                               "briefing4: map Senria Nebula"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4"}));
    heard.clear();

    ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
    ASSERT_TRUE(Arrive(m, 3));
    ASSERT_TRUE(pilot->FlyThroughGate(GameObject::Find("Hyper Gate")->transform(), {0, 0, 1}, 60));
    ASSERT_TRUE(Arrive(m, 5));
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(Gate()->isOpen) << "shut behind the pilot";
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 7));

    pilot = std::make_unique<test::Pilot>(world());
    EXPECT_EQ(Live(EnemyType::SpaceMine), 10);
    const double from = plat::Time::time;
    int damage = 0;
    auto isHeavy = [](const Enemy& e) { return e.team == Team::Enemy && e.enemyType == EnemyType::Heavy; };
    auto isMine = [](const Enemy& e) { return e.enemyType == EnemyType::SpaceMine; };
    for (int i = 0; i < 40 && (Live(EnemyType::SpaceMine) > 0 || Live(EnemyType::Heavy) > 0); ++i) {
        ASSERT_GT(test::Pilot::Ship()->GetComponent<Health>()->health, 0) << "the pilot was lost";
        const int healthWas = test::Pilot::Ship()->GetComponent<Health>()->health;
        if (Live(EnemyType::Heavy) > 0) {
            pilot->only = isHeavy;
            pilot->FightAll(30);
            pilot->only = {};
        } else if (Enemy* mine = test::Pilot::NearestEnemy(isMine)) {
            ASSERT_NO_FATAL_FAILURE(ClearMine(mine));
        }
        damage += healthWas - test::Pilot::Ship()->GetComponent<Health>()->health;
    }
    ASSERT_GT(test::Pilot::Ship()->GetComponent<Health>()->health, 0) << "the pilot was lost";
    std::printf("[ field    ] cleared in %.0f s, %d damage\n", plat::Time::time - from, damage);
    EXPECT_EQ(Obj(C::kKillMines)->State(), O::Complete);
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::Complete);
    EXPECT_EQ(Obj(C::kWarpBack)->State(), O::InProgress);
    // The Valiant 6 s after the last mine, "clear" 3 s after her.
    for (int i = 0; i < 72 * 12 && !Heard("clear"); ++i) NextFrame();
    EXPECT_EQ(Live(EnemyType::Valiant), 1);
    EXPECT_TRUE(Heard("clear"));

    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 9));
    ASSERT_NE(Gate(), nullptr);
    EXPECT_TRUE(Gate()->isOpen);
    EXPECT_EQ(PlayerSingleton::player.get()->GetComponentInChildren<HyperDrive>(true)->state, EngineState::Ready);
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_TRUE(pilot->FlyThroughGate(GameObject::Find("Hyper Gate")->transform(), {0, 0, 1}, 60));
    ASSERT_TRUE(Arrive(m, 11));
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(Gate()->isOpen) << "shut behind the pilot";
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_TRUE(pilot->AlignAndWarp(90));
    ASSERT_TRUE(Arrive(m, 13));
    pilot = std::make_unique<test::Pilot>(world());
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 15));
    EXPECT_EQ(*Config::highestMission, 13);
    // The heavies' 100 and the standard lines, "Took no damage" only for a pilot no mine or
    // heavy reached.
    Scores expected{{C::kFightersLine, C::kFightersPoints}, {"Completed the mission", 100}};
    if (damage == 0) expected.emplace_back("Took no damage", 50);
    expected.emplace_back("Used no consumable ordinance", 50);
    EXPECT_EQ(m->scores, expected);
    std::string total;
    ASSERT_NO_FATAL_FAILURE(ReadWinTotal(total));
    EXPECT_EQ(total, damage == 0 ? "300" : "250");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp", "Hyper Gate",
                                                "In Hyper", "Hyper Gate in Nebula", "In Warp", "Nebula", "In Warp",
                                                "Hyper Gate in Nebula", "In Hyper", "Hyper Gate", "In Warp",
                                                "Base"}));
}
