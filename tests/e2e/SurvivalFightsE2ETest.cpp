// Survival fights, each loaded as the flow loads it and each on its own seed, started at the
// level's full health, won by the test pilot on the pad's controls at Easiest: every ship a fight
// brings can be found and downed, and the drive is free to warp afterwards. A lost fight prints
// where what is left of it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "core/Config.h"
#include "core/PlayerSaveState.h"
#include "flight/Enemy.h"
#include "flight/drives/EngineState.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/survival/Endless.h"
#include "missions/Mission.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/core/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

namespace {

class SurvivalFightsE2ETest : public test::MissionsTest, public ::testing::WithParamInterface<std::tuple<int, unsigned>> {
protected:
    SurvivalFightsE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        // Each scene built within its first frame: with the clock-sliced build the frame a fight
        // starts on, and so how it goes, changed from run to run.
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
        for (const auto& m : registry().missions)
            if (m->title == "Survival") survival = m.get();
    }
    bool LoadFight(int c) {
        registry().currentMission = survival;
        survival->ResetMission(false);
        // As a start from the menu does: the ship at the difficulty's full health.
        PlayerSaveState::ResetToDefaults();
        survival->stageID = 2 * c - 2;
        registry().NextStage();
        if (!WaitForScene(Endless::SceneFor(c - 1))) return false;
        Frames(2);
        return survival->currentStage()->id == 2 * c - 1;
    }
    // Fight `c` on `seed` flown by the pilot: won or not, and how many of the ships left (none
    // when won) a pilot could not get at: inactive, inside a rock or over 3 km out.
    bool Fight(int c, unsigned seed, int& outOfReach) {
        plat::Random::InitState(seed + unsigned(c));
        if (!LoadFight(c)) {
            ADD_FAILURE() << "fight " << c << " did not load";
            return false;
        }
        const double from = plat::Time::time;
        test::Pilot pilot(world());
        Health* health = PlayerSingleton::player.get()->GetComponent<Health>();
        // Two minutes and one more per ship; a frigate's 1500 points take minutes from the guns
        // between passes.
        const Endless::FightPlan plan = Endless::PlanFor(c);
        const bool won = pilot.FightAll(plan.frigate ? 720 : 120 + 60 * float(plan.ships));
        std::printf("[ fight    ] %d in %s on %u: %s after %.0f s, health %d of %d, %d lost of it rammed, %d down (%d rammed)\n", c,
                    Endless::SceneFor(c - 1), seed, won ? "won" : "lost", plat::Time::time - from, health->health,
                    health->fullHealth, pilot.damageInContact, pilot.kills, pilot.killsRammed);
        for (const auto& [kind, d] : pilot.damageBy)
            std::printf("[ damage   ] %d on %u by %s: %d bolts (%d from over 400 out), %d rammed (%d of it closed by us)\n",
                        c, seed, kind.c_str(), d.bolts, d.boltsFar, d.rams, d.ramsWeClosed);
        const plat::Vector3 at = PlayerSingleton::player.get()->transform()->position();
        for (const auto& e : Enemy::AllEnemies()) {
            if (!e || e->team != Team::Enemy) continue;
            const Health* h = e->GetComponent<Health>();
            if (h && !h->isAlive()) continue;
            // The nearest rock's surface: negative is inside it.
            float rock = 1e9f;
            const plat::Vector3 p = e->transform()->position();
            for (const plat::SphereCollider* r : plat::FindObjectsOfType<plat::SphereCollider>(false))
                if (r->gameObject()->layer() == plat::Layers::NameToLayer("BigMass"))
                    rock = std::min(rock, (r->transform()->position() - p).magnitude() -
                                              r->radius() * r->transform()->lossyScale().x);
            const bool active = e->gameObject()->activeInHierarchy();
            const float away = (p - at).magnitude();
            outOfReach += !active || rock < 0 || away > 3000;
            const plat::Rigidbody* body = e->GetComponent<plat::Rigidbody>();
            std::printf("[ left     ] %s %s, %.0f away, health %d, speed %.0f, %.0f off a rock's surface\n",
                        e->gameObject()->name().c_str(), active ? "active" : "inactive", away, h ? h->health : -1,
                        body ? body->velocity().magnitude() : -1.0f, rock);
        }
        if (won) {
            EXPECT_EQ(survival->currentStage()->objectives.at(0)->State(), Objective::OState::Complete);
            EXPECT_EQ(PlayerSingleton::player.get()->GetComponent<WarpDrive>()->state, EngineState::Ready);
        }
        return won;
    }
    Mission* survival = nullptr;
};

// The first four fights, a test each so that they run side by side, each on five seeds one after
// another in one world: the pilot wins at least four of each five, and whatever a lost fight
// leaves can be got at. (The pilot's aim and turns vary with the seed; a fight it cannot win on
// any seed, or a ship out of reach, fails.)
class SurvivalFirstFourE2ETest : public SurvivalFightsE2ETest {};
TEST_P(SurvivalFirstFourE2ETest, IsWonOnMostSeedsAndNothingIsOutOfReach) {
    const int c = std::get<0>(GetParam());
    Config::SetDifficulty(0);
    int outOfReach = 0;
    int won = 0;
    for (unsigned seed : {1000u, 2000u, 3000u, 4000u, 5000u}) won += Fight(c, seed, outOfReach);
    EXPECT_GE(won, 4) << "fight " << c;
    EXPECT_EQ(outOfReach, 0);
}
INSTANTIATE_TEST_SUITE_P(TheFirstFour, SurvivalFirstFourE2ETest,
                         ::testing::Combine(::testing::Range(1, 5), ::testing::Values(0u)),
                         [](const auto& info) { return "Fight" + std::to_string(std::get<0>(info.param)); });

// Each fight in a fresh world on its seed, all twenty over ten seeds: minutes of flying, so not
// in the plain run; run it with --gtest_also_run_disabled_tests --gtest_filter='DISABLED_AllTwenty*'.
TEST_P(SurvivalFightsE2ETest, ThePilotWinsTheFight) {
    const auto [c, seed] = GetParam();
    Config::SetDifficulty(0);
    int outOfReach = 0;
    EXPECT_TRUE(Fight(c, seed, outOfReach));
    EXPECT_EQ(outOfReach, 0);
}
INSTANTIATE_TEST_SUITE_P(DISABLED_AllTwenty, SurvivalFightsE2ETest,
                         ::testing::Combine(::testing::Range(1, 21), ::testing::Range(100u, 1100u, 100u)));

// Two fighters against a parked player for a minute on each of several seeds: the damage they
// deal is gunfire, not ramming (a hull touching the player's while it loses health).
TEST_F(SurvivalFightsE2ETest, FightersShootAParkedPlayerRatherThanRamIt) {
    int taken = 0, rammed = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        plat::Random::InitState(seed);
        ASSERT_TRUE(LoadFight(2));
        test::Pilot pilot(world());
        pilot.Hold(0);
        Health* health = PlayerSingleton::player.get()->GetComponent<Health>();
        int was = health->health;
        for (int f = 0; f < 60 * 72 && health->isAlive(); ++f) {
            Frames(1);
            if (health->health < was) {
                taken += was - health->health;
                if (test::Pilot::TouchingAnEnemy()) rammed += was - health->health;
            }
            was = health->health;
        }
    }
    std::printf("[ parked   ] %d damage taken, %d of it rammed\n", taken, rammed);
    EXPECT_GT(taken, 0);
    EXPECT_LE(rammed * 10, taken);
}

}  // namespace
