// Campaign mission 8 on the game's own ice field: the drones' kills open the way home, the patrol
// comes on the mission clock and its objective is left as the player leaves it, the patrol's
// 100 is earned once, and a field short of drones can still be left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "missions/campaign/MiningOperations.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class MiningOperationsTest : public test::CampaignStageTest {
protected:
    MiningOperationsTest() : CampaignStageTest(8) {}
    // The field stage, loaded as the flow loads it: from the warp before it. `dressing` runs as
    // the field's scene wakes, before the stage starts.
    bool LoadField(std::function<void()> dressing = {}) {
        plat::Subscription dress;
        auto listen = [&] {
            if (dressing)
                dress = plat::SceneManager::sceneLoaded().Add([&](plat::Scene* s) {
                    if (s->name() == MiningOperations::kField) dressing();
                });
        };
        const bool loaded = LoadStage(3, MiningOperations::kField, listen);
        arrived = plat::Time::time;
        return loaded;
    }
    Objective* KillDrones() const { return m->stages.at(3)->objectives.at(0).get(); }
    Objective* WarpHome() const { return m->stages.at(3)->objectives.at(1).get(); }
    Objective* KillFighters() const { return m->stages.at(3)->objectives.at(2).get(); }
    static std::vector<Enemy*> Ships(EnemyType t) {
        std::vector<Enemy*> out;
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
            if (e->enemyType == t && e->team == Team::Enemy) out.push_back(e);
        return out;
    }
    void Kill(Enemy* e, Team by = Team::Player) {
        e->GetComponent<Health>()->OnDamage(10000, by, 0);
        Frames(2);
    }
    void Until(double sinceArrival) { Seconds(float(arrived + sinceArrival - plat::Time::time)); }

    double arrived = 0;
};

// The drones down first, by whichever side: the way home opens at the third with "return" and
// points along "WarpDestination". Leaving before the patrol has come leaves its objective
// hidden and the patrol never comes;
// leaving after it came fails it.
TEST_F(MiningOperationsTest, TheThirdDroneOpensTheWayHomeAndLeavingDecidesThePatrolsObjective) {
    ASSERT_NE(m, nullptr);
    struct Row {
        double leaveAt;
        O fighters;
        size_t lights, heavies;
    };
    const Row rows[] = {{47.5, O::Hidden, 0, 0}, {50, O::Failed, 3, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.leaveAt);
        ASSERT_TRUE(LoadField());
        EXPECT_EQ(KillDrones()->State(), O::InProgress);
        EXPECT_EQ(WarpHome()->State(), O::Pending);
        EXPECT_EQ(KillFighters()->State(), O::Hidden);
        EXPECT_FALSE(KillFighters()->primary);
        EXPECT_TRUE(Queued("mining"));
        std::vector<Enemy*> drones = Ships(EnemyType::MiningDrone);
        ASSERT_EQ(drones.size(), 3u);
        Kill(drones[0]);
        Kill(drones[1], Team::Enemy);
        EXPECT_EQ(KillDrones()->State(), O::InProgress);
        EXPECT_EQ(WarpHome()->State(), O::Pending);
        Kill(drones[2]);
        EXPECT_EQ(KillDrones()->State(), O::Complete);
        EXPECT_EQ(WarpHome()->State(), O::InProgress);
        EXPECT_TRUE(Queued("return"));
        WarpRadarBlip* blip = nullptr;
        for (WarpRadarBlip* b : plat::FindObjectsOfType<WarpRadarBlip>(true))
            if (b->objective.get() == WarpHome()) blip = b;
        ASSERT_NE(blip, nullptr);
        Frames(2);
        const plat::Vector3 ship = PlayerSingleton::player.get()->transform()->position();
        const plat::Vector3 home = plat::GameObject::Find("WarpDestination")->transform()->position();
        EXPECT_GT(plat::Vector3::Dot((blip->transform()->position() - ship).normalized(),
                                     (home - ship).normalized()),
                  0.999f);
        EXPECT_TRUE(m->scores.empty());

        Until(r.leaveAt);
        EXPECT_EQ(Ships(EnemyType::Light).size(), r.lights);
        EXPECT_EQ(Ships(EnemyType::Heavy).size(), r.heavies);
        GameEvents::Get().warpOrdered.Raise();
        Seconds(1.5f);
        EXPECT_EQ(m->stageID, 4);
        EXPECT_EQ(WarpHome()->State(), O::Complete);
        EXPECT_EQ(KillFighters()->State(), r.fighters);
        registry().ReturnToMenu();
        ASSERT_TRUE(WaitForScene(Config::menuScene, 400));
    }
}

// The patrol is called at 40 s and warps in at 48 s: three lights and a heavy around one
// spawner. Its fourth kill, by anyone, completes the objective with 100; the first three and
// a fifth fighter add nothing.
TEST_F(MiningOperationsTest, ThePatrolComesAt48SecondsAndItsFourthKillScoresOnce) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    Until(39.5);
    EXPECT_FALSE(Queued("patrol", 1));
    Until(40.5);
    EXPECT_TRUE(Queued("patrol"));
    Until(47.5);
    EXPECT_TRUE(Ships(EnemyType::Light).empty());
    EXPECT_EQ(KillFighters()->State(), O::Hidden);
    Until(48.5);
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    std::vector<Enemy*> patrol = Ships(EnemyType::Light);
    ASSERT_EQ(patrol.size(), 3u);
    ASSERT_EQ(Ships(EnemyType::Heavy).size(), 1u);
    patrol.push_back(Ships(EnemyType::Heavy)[0]);
    for (size_t i = 0; i < 3; ++i) Kill(patrol[i], i == 1 ? Team::Enemy : Team::Player);
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    EXPECT_TRUE(m->scores.empty());
    Kill(patrol[3]);
    EXPECT_EQ(KillFighters()->State(), O::Complete);
    EXPECT_EQ(m->scores, (Scores{{MiningOperations::kPatrolLine, MiningOperations::kPatrolPoints}}));
    ASSERT_TRUE(MiningOperations::SpawnPatrol(*m->stages.at(3)));
    Seconds(1);
    ASSERT_FALSE(Ships(EnemyType::Light).empty());
    Kill(Ships(EnemyType::Light)[0]);
    EXPECT_EQ(m->scores, (Scores{{MiningOperations::kPatrolLine, MiningOperations::kPatrolPoints}}));
    EXPECT_EQ(KillDrones()->State(), O::InProgress) << "fighters are not drones";
}

// A field with fewer than three drones is still played through: the last one there opens the
// way home, and the shortage is logged; with none the warp home is open from the start.
TEST_F(MiningOperationsTest, AFieldShortOfDronesOpensTheWayHomeAtItsLastDrone) {
    ASSERT_NE(m, nullptr);
    struct Row {
        int removed;
        O drones;
        O warp;
    };
    for (const Row& r : {Row{1, O::InProgress, O::Pending}, Row{3, O::Failed, O::InProgress}}) {
        SCOPED_TRACE(r.removed);
        log.Clear();
        ASSERT_TRUE(LoadField([r] {
            int n = 0;
            for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
                if (e->enemyType == EnemyType::MiningDrone && n++ < r.removed)
                    e->gameObject()->SetActive(false);
        }));
        EXPECT_EQ(KillDrones()->State(), r.drones);
        EXPECT_EQ(WarpHome()->State(), r.warp);
        EXPECT_TRUE(log.Contains("mining drones in the scene, 3 wanted"));
        for (Enemy* e : Ships(EnemyType::MiningDrone)) Kill(e);
        EXPECT_EQ(WarpHome()->State(), O::InProgress);
        EXPECT_EQ(KillDrones()->State(), r.removed == 3 ? O::Failed : O::Complete);
    }
}

}  // namespace
