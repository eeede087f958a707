// Campaign mission 2's ice field on the game's own scene: the mining drones gone without a kill,
// the warp home alone and pending until the probe comes in 14 s after arrival, the probe counted
// whoever downs it, and a scene without a probe spawner letting the pilot go home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/MissionStage.h"
#include "missions/campaign/SystemPatrol.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Random.h"
#include "support/MissionTestSupport.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

constexpr int kIceField = 9;

class SystemPatrolTest : public test::MissionsTest {
protected:
    SystemPatrolTest() {
        plat::Random::InitState(5);
        for (const auto& each : registry().missions)
            if (each->campaignNum == 2) m = each.get();
    }
    // The ice field loaded as the flow loads it, from the warp before; every kill the stage hears
    // is counted from its start.
    bool LoadIceField() {
        registry().currentMission = m;
        m->ResetMission(false);
        Stage()->onEnemyKilled.AddPermanent([this](Enemy*, Team) { ++kills; });
        m->stageID = kIceField - 1;
        registry().NextStage();
        if (!WaitForScene("Ice Field", 400)) return false;
        Frames(2);
        arrived = plat::Time::time;
        // The lines asked for at the start wait for the chatter sets, loaded a line a frame.
        for (int i = 0; i < 5 * 72; ++i) {
            ChatterManager* c = ChatterManager::instance.get().get();
            if (c && c->loaded) break;
            NextFrame();
        }
        return m->stageID == kIceField;
    }
    MissionStage* Stage() const { return m->stages.at(kIceField).get(); }
    Objective* Warp() const { return Stage()->objectives.at(0).get(); }
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->gameObject()->activeInHierarchy()) out.push_back(e.get());
        return out;
    }
    // When the radio line `key` is due; -1 when it is not queued.
    static double Due(const std::string& key) {
        if (ChatterManager* c = ChatterManager::instance.get().get()) {
            for (const auto& [due, line] : c->queuedChatters)
                if (line->key == key) return due;
        }
        return -1;
    }
    void BringTheProbeIn() {
        Stage()->onTimedEvent.Raise(Stage(), SystemPatrol::kProbeEvent);
        Frames(1);
    }

    Mission* m = nullptr;
    int kills = 0;
    double arrived = 0;
};

TEST_F(SystemPatrolTest, TheIceFieldListsOnlyThePendingWarpHomeUntilTheProbeComesIn) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(plat::Templates::Exists("MiningDrone"));
    ASSERT_TRUE(LoadIceField());
    // The scene's three mining drones vanished as the stage started, with no kill.
    EXPECT_TRUE(Live(EnemyType::MiningDrone).empty());
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(m->scores.empty());

    auto onlyTheWarp = [&] {
        EXPECT_EQ(Stage()->objectives.size(), 1u);
        EXPECT_EQ(Warp()->State(), O::Pending);
        EXPECT_TRUE(Live(EnemyType::Drone).empty());
        const std::string tab = Objective::AllToString(true);
        EXPECT_NE(tab.find("Warp back to base"), std::string::npos) << tab;
        EXPECT_EQ(tab.find("probe"), std::string::npos) << tab;
    };
    onlyTheWarp();
    // The warning follows the arrival line by 15 s, a second after the probe is there.
    EXPECT_NEAR(Due("probe") - Due("icefield"), 15, 0.05);
    // Another timer's event is not the probe's.
    Stage()->onTimedEvent.Raise(Stage(), 2);
    Frames(1);
    onlyTheWarp();

    Seconds(float(arrived + 13.8 - plat::Time::time));
    onlyTheWarp();
    Seconds(0.4f);
    ASSERT_EQ(Stage()->objectives.size(), 2u);
    Objective* probe = Stage()->objectives.at(1).get();
    EXPECT_EQ(probe->State(), O::InProgress);
    EXPECT_FALSE(probe->primary);
    EXPECT_NE(Objective::AllToString(true).find("Destroy the enemy probe"), std::string::npos);
    EXPECT_EQ(Warp()->State(), O::Pending);
    const std::vector<Enemy*> drones = Live(EnemyType::Drone);
    ASSERT_EQ(drones.size(), 1u);
    // On the sphere of 500 round one of the spawners.
    float nearest = 1e9f;
    for (plat::GameObject* s : plat::GameObject::FindGameObjectsWithTag(SystemPatrol::kProbeSpawner))
        nearest = std::min(nearest, std::abs((drones[0]->transform()->position() - s->transform()->position())
                                                 .magnitude() - SystemPatrol::kProbeRadius));
    EXPECT_LT(nearest, 0.5f);
    // Only one probe a run, whatever the timer does.
    BringTheProbeIn();
    EXPECT_EQ(Stage()->objectives.size(), 2u);
    EXPECT_EQ(Live(EnemyType::Drone).size(), 1u);
}

// Whoever brings the probe down, it scores, opens the warp home and the two lines follow.
TEST_F(SystemPatrolTest, TheProbeCountsWhoeverDestroysIt) {
    ASSERT_NE(m, nullptr);
    for (Team by : {Team::Player, Team::Friend, Team::Enemy}) {
        SCOPED_TRACE(int(by));
        ASSERT_TRUE(LoadIceField());
        BringTheProbeIn();
        const std::vector<Enemy*> drones = Live(EnemyType::Drone);
        ASSERT_EQ(drones.size(), 1u);
        const double at = plat::Time::time;
        drones[0]->GetComponent<Health>()->OnDamage(10000, by, 0);
        Frames(1);
        EXPECT_EQ(Stage()->objectives.at(1)->State(), O::Complete);
        EXPECT_EQ(Warp()->State(), O::InProgress);
        EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy probe", 100}}));
        EXPECT_GT(Due("probekilled"), at);
        EXPECT_NEAR(Due("headhome") - Due("probekilled"), 1, 0.05);
    }
}

// A scene without a probe spawner would hold the pilot in the ice field for good: the error is
// logged and the warp home opens without the probe's points.
TEST_F(SystemPatrolTest, WithoutAProbeSpawnerTheWarpHomeOpensAnyway) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadIceField());
    for (plat::GameObject* s : plat::GameObject::FindGameObjectsWithTag(SystemPatrol::kProbeSpawner))
        plat::Destroy(s);
    Frames(1);
    BringTheProbeIn();
    EXPECT_TRUE(log.Contains("no scene object tagged 'MiniDroneSpawner'"));
    EXPECT_TRUE(Live(EnemyType::Drone).empty());
    EXPECT_EQ(Warp()->State(), O::InProgress);
    EXPECT_EQ(Stage()->objectives.at(1)->State(), O::Failed);
    EXPECT_TRUE(m->scores.empty());
}

}  // namespace
