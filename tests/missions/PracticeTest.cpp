// The practice mission on the game's own scenes: ten drones far out, five more close in after
// every fifth kill, so at least six are always left; the warp drive off for good and the
// objective never done; and the reports when there is no ship or no drive to switch off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/EnemySpawner.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/WarpDrive.h"
#include "missions/MissionScript.h"
#include "missions/MissionStage.h"
#include "missions/Practice.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/MissionTestSupport.h"

using O = Objective::OState;
using plat::Vector3;

namespace {

class PracticeTest : public test::MissionsTest {
protected:
    PracticeTest() {
        plat::Random::InitState(5);
        for (const auto& each : registry().missions)
            if (each->title == "Practice") m = each.get();
    }
    bool LoadHunt() {
        StartStage(m, 1);
        if (!WaitForScene("Asteroids", 400)) return false;
        Frames(2);
        return m->stageID == 1;
    }
    // The live drones, each with its distance from the spawner.
    static std::vector<std::pair<Enemy*, float>> Drones() {
        const Vector3 c = plat::GameObject::Find("EnemySpawner")->transform()->position();
        std::vector<std::pair<Enemy*, float>> out;
        for (const auto& e : Enemy::AllEnemies()) {
            const Health* h = e ? e->GetComponent<Health>() : nullptr;
            if (h && h->isAlive() && e->enemyType == EnemyType::Drone)
                out.emplace_back(e.get(), (e->transform()->position() - c).magnitude());
        }
        return out;
    }
    static int Reports(const std::string& name) {
        int n = 0;
        for (const auto& e : plat::AnalyticsSink::Recorded()) n += e.name == name;
        return n;
    }

    Mission* m = nullptr;
};

TEST_F(PracticeTest, AWarpIntoTheFieldWithTheDriveOffAndAnObjectiveThatNeverCompletes) {
    ASSERT_NE(m, nullptr);
    m->ResetMission(false);
    ASSERT_EQ(m->stages.size(), 2u);
    EXPECT_EQ(m->stages.at(0)->sceneName, "In Warp");
    EXPECT_FALSE(m->stages.at(1)->isFinalStage);
    ASSERT_TRUE(LoadHunt());
    MissionStage* hunt = m->stages.at(1).get();  // the stages are built again at every start
    auto* drive = MissionScript::OnPlayer<WarpDrive>();
    ASSERT_NE(drive, nullptr);
    ASSERT_EQ(hunt->objectives.size(), 1u);
    Objective* drones = hunt->objectives.begin()->second.get();
    EXPECT_EQ(drones->brief, "Destroy all drones");
    EXPECT_TRUE(drones->primary);
    EXPECT_EQ(drones->State(), O::InProgress);
    // Well past the drive's own checks, a destination set and ten kills later it is still off.
    drive->SetDestination(Vector3{0, 0, 1});
    for (int k = 0; k < 10; ++k) Drones().front().first->GetComponent<Health>()->OnDamage(1000, Team::Player, 0);
    Seconds(2);
    EXPECT_EQ(drive->state, EngineState::Offline);
    EXPECT_FALSE(drive->CanWarp());
    EXPECT_EQ(drones->State(), O::InProgress);
    EXPECT_EQ(m->stageID, 1);
}

// Live drones: 10 + 5 * (kills / 5) - kills, so never fewer than six; every wave after the first
// comes within 2000 of the spawner, where the first was spread over 10000. The count starts
// again at every start of the stage.
TEST_F(PracticeTest, EveryFifthKillBringsFiveMoreCloseInSoSixAreAlwaysLeft) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadHunt());
    std::vector<std::pair<Enemy*, float>> first = Drones();
    ASSERT_EQ(first.size(), 10u);
    float farthest = 0;
    for (const auto& [e, d] : first) {
        EXPECT_LE(d, Practice::kFirstSpread);
        farthest = std::max(farthest, d);
    }
    // Ten drawn in a sphere of 10000: the farthest lies beyond 2000 on all but one draw in 10^7.
    EXPECT_GT(farthest, Practice::kWaveSpread);
    std::vector<Enemy*> seen;
    for (const auto& [e, d] : first) seen.push_back(e);
    // Killed by either side: every death counts.
    const Team by[] = {Team::Player, Team::Friend, Team::Enemy};
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        Drones().front().first->GetComponent<Health>()->OnDamage(1000, by[k % 3], 0);
        Frames(1);
        EXPECT_EQ(m->int_values[Practice::kKills], k);
        const auto now = Drones();
        EXPECT_EQ(int(now.size()), 10 + 5 * (k / 5) - k);
        int fresh = 0;
        for (const auto& [e, d] : now) {
            if (std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
            ++fresh;
            EXPECT_LE(d, Practice::kWaveSpread);
            seen.push_back(e);
        }
        EXPECT_EQ(fresh, k % 5 == 0 ? 5 : 0);
    }
    EXPECT_EQ(seen.size(), 20u);

    // A fresh start of the stage counts from 0 again, with a first wave of ten.
    ASSERT_TRUE(LoadHunt());
    EXPECT_EQ(m->int_values[Practice::kKills], 0);
    EXPECT_EQ(Drones().size(), 10u);
}

// Without a ship, or a ship without a warp drive, the drive cannot be switched off: the one
// report says which, and the drones are there all the same.
TEST_F(PracticeTest, NoShipOrNoWarpDriveIsReportedAndTheHuntGoesOn) {
    ASSERT_NE(m, nullptr);
    struct Row {
        const char* report;
        bool dropShip;
    } rows[] = {{"NoPlayerInPractice", true}, {"NoWarpDriveInPractice", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.report);
        plat::AnalyticsSink::ClearRecorded();
        ASSERT_TRUE(LoadHunt());
        ASSERT_EQ(Reports("NoPlayerInPractice") + Reports("NoWarpDriveInPractice"), 0);
        if (r.dropShip) {
            PlayerSingleton::player.get() = nullptr;
        } else {
            plat::Destroy(MissionScript::OnPlayer<WarpDrive>());
            NextFrame();
        }
        // The stage's start once more, now without it.
        m->stages.at(1)->onStart.Raise(m->stages.at(1).get());
        NextFrame();
        EXPECT_EQ(Reports(r.report), 1);
        EXPECT_EQ(Reports("NoPlayerInPractice") + Reports("NoWarpDriveInPractice"), 1);
        EXPECT_EQ(Drones().size(), 20u) << "the first wave of the load and the one of the restart";
    }
}

}  // namespace
