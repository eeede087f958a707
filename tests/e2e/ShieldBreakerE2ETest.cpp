// Campaign mission 10 played end to end on a flat screen, headless through the game's own scenes:
// picked from the menu's campaign list once mission 9 is won, briefed with its two pictures and
// the map, launched from Brinthorn's hangar, flown by the test pilot through the controls alone
// to asteroid field XD239, where it locks onto the base's shield generator through the HUD's lock
// line and sends an ion torpedo through the shield, warps home before the gunships the base
// launches and the first wave reach it, and docks in hangar 1 by the hangar's own sequence, to the win dialog's total. And the failing path: the
// torpedoes spent into empty space, the mission fails 10 s after the last and the game goes back
// to the menu.
#include "e2e/ShieldBreakerE2ETest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/IonShield.h"
#include "missions/campaign/ShieldBreaker.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/ui/RawImage.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

TEST_F(ShieldBreakerE2ETest, ATorpedoThroughTheShieldAndHomeToDockUntouched) {
    ASSERT_NO_FATAL_FAILURE(PlayShieldBreaker());
    ExpectNoErrors();
}

// Every torpedo fired off into empty space on arrival (three on the easy row): the failure 10 s
// after the last, and the game back at the menu with mission 10 still to win.
TEST_F(ShieldBreakerE2ETest, BothTorpedoesSpentWithTheShieldUpFailTheMissionTenSecondsOn) {
    plat::Random::InitState(10);
    ASSERT_NO_FATAL_FAILURE(ToTheField());
    plat::AnalyticsSink::ClearRecorded();
    auto failures = [] {
        int n = 0;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            n += e.name == "level_fail" && e.line.find(ShieldBreaker::kFailure) != std::string::npos;
        return n;
    };
    ASSERT_TRUE(pilot->Face({0, -1, 0}, 2, 10));  // straight down, away from everything
    int shots = 0;
    double last = 0;
    while (test::Pilot::HudLine("Sec Ammo: ") != "Empty" && shots < 5) {
        pilot->PressFireSecondary();
        last = plat::Time::time;
        ++shots;
        pilot->HoldSpeed(0, 3.5f);  // the launcher reloads
        if (shots < 3) {
            EXPECT_EQ(failures(), 0) << "torpedoes left";
        }
    }
    EXPECT_EQ(shots, 3);
    pilot->HoldSpeed(0, float(last + 9.8 - plat::Time::time));
    EXPECT_EQ(failures(), 0);
    pilot->HoldSpeed(0, 0.4f);
    EXPECT_EQ(failures(), 1);
    EXPECT_NEAR(plat::Time::time - last, 10, 0.3);
    EXPECT_EQ(Obj(0)->State(), O::InProgress);
    ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 12));
    EXPECT_FALSE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 10);
    ExpectNoErrors();
}

}  // namespace

void ShieldBreakerE2ETest::PlayShieldBreaker() {
    plat::Random::InitState(10);
    ASSERT_NO_FATAL_FAILURE(ToTheField());
    ASSERT_NE(Generator(), nullptr);
    const plat::Vector3 g = Generator()->transform()->position();
    IonShield* shield = EnemyBase::instance.get()->GetComponentInChildren<IonShield>(true);
    ASSERT_TRUE(shield && shield->shield && shield->shield->activeInHierarchy());

    // Round the field's south side to 750 out from the generator, above it and west, where the
    // base's sensor at the hangar mouth sees the ship.
    ASSERT_TRUE(pilot->FlyTo(g + plat::Vector3{-600, 250, -400}, 60, 60, 300));
    ASSERT_TRUE(pilot->LockOn(Generator()->transform(), 15));
    pilot->PressFireSecondary();
    const double fired = plat::Time::time;
    for (int i = 0; i < 72 * 10 && Obj(0)->State() != O::Complete; ++i) {
        pilot->Steer({-1, 0, 0}, 0.3f);  // away from the base, out of its sensor's reach
        NextFrame();
    }
    ASSERT_EQ(Obj(0)->State(), O::Complete) << "the generator down";
    EXPECT_EQ(test::Pilot::HudLine("Sec Ammo: "), "2");
    std::printf("[ torpedo  ] the generator fell %.1f s after the shot, %.0f s after arrival\n",
                plat::Time::time - fired, plat::Time::time - arrived);
    pilot->HoldSpeed(0.3f, 1);
    EXPECT_EQ(Generator(), nullptr) << "gone, and the shield with it";
    EXPECT_EQ(Obj(2)->State(), O::InProgress) << "the way home";

    // Home at once, the gunships launching behind and the first wave not yet in.
    ASSERT_TRUE(pilot->AlignAndWarp(90));
    std::printf("[ warp     ] out %.0f s after arrival, %d damage taken\n", plat::Time::time - arrived,
                pilot->damageTaken);
    EXPECT_TRUE(Heard("launching"));
    EXPECT_TRUE(Heard("return"));
    EXPECT_EQ(Obj(1)->State(), O::Failed) << "the fighters left behind";
    ASSERT_TRUE(Arrive(m, 5));
    ASSERT_NO_FATAL_FAILURE(Dock(*pilot, m, 15));
    EXPECT_EQ(*Config::highestMission, 11);
    // A torpedo spent, no shot taken: the mission's 100 and 50 for no damage.
    EXPECT_EQ(m->scores, (Scores{{"Completed the mission", 100}, {"Took no damage", 50}}));
    EXPECT_EQ(WinTotal(), "150");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu2021", "Briefing room", "Base", "In Warp",
                                                ShieldBreaker::kField, "In Warp", "Base"}));
}
