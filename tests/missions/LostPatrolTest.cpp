// Campaign mission 7 on the game's own scenes: the frigate's fighters by difficulty and the count
// of deaths that completes their objective, the frigate destroyed first opening the gate with the
// fighters' objective failed on leaving, a frigate stage without a frigate, and the Juniper gate
// shut behind the pilot on the way home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "ai/EnemySpawner.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/LostPatrol.h"
#include "platform/engine/World.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class LostPatrolTest : public test::CampaignStageTest {
protected:
    LostPatrolTest() : CampaignStageTest(7) {}
    // Stage `id`, loaded as the flow loads it: from the hyper transit before it.
    bool Load(int id, const std::string& scene) { return LoadStage(id, scene); }
    Objective* Obj(int key) const { return m->stages.at(5)->objectives.at(key).get(); }
    static std::vector<Enemy*> Ships(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team == Team::Enemy && e->gameObject()->activeInHierarchy() &&
                e->GetComponent<Health>()->isAlive())
                out.push_back(e.get());
        return out;
    }
    static void Kill(Enemy* e, Team by = Team::Player) { e->GetComponent<Health>()->OnDamage(100000, by, 0); }
    static HyperGateController* Gate() { return plat::FindObjectOfType<HyperGateController>(); }
};

// Easiest to Hardest: 2, 2, 3, 3, 4 fighters, launched a quarter second in, up to 3 km round the
// frigate. The objectives open with them; the count-th death that is not the frigate's, by
// anyone, completes the fighters' objective with its 100, and one more changes nothing.
TEST_F(LostPatrolTest, TheFrigateLaunchesFightersByDifficultyAndTheirCountCompletesTheObjective) {
    ASSERT_NE(m, nullptr);
    const int expected[] = {2, 2, 3, 3, 4};
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(d);
        Config::SetDifficulty(d);
        ASSERT_TRUE(Load(5, LostPatrol::kFrigateScene));
        ASSERT_NE(Gate(), nullptr);
        EXPECT_FALSE(Gate()->isOpen);
        EXPECT_EQ(Obj(0)->State(), O::Hidden);
        EXPECT_FALSE(Obj(1)->primary);
        EXPECT_FALSE(Obj(2)->primary);
        EXPECT_EQ(Obj(2)->State(), O::Pending);
        Seconds(0.5f);
        EXPECT_EQ(Obj(0)->State(), O::InProgress);
        EXPECT_EQ(Obj(1)->State(), O::InProgress);
        Frames(expected[d] + 2);  // one a frame
        ASSERT_EQ(int(Ships(EnemyType::Light).size()), expected[d]);
        ASSERT_EQ(Ships(EnemyType::Frigate).size(), 1u);
        const plat::Vector3 bay = Ships(EnemyType::Frigate).front()->transform()->position();
        for (Enemy* e : Ships(EnemyType::Light)) EXPECT_LT((e->transform()->position() - bay).magnitude(), 3100);

        std::vector<Enemy*> fighters = Ships(EnemyType::Light);
        for (int i = 0; i + 1 < expected[d]; ++i) Kill(fighters[size_t(i)], i % 2 ? Team::Enemy : Team::Player);
        Frames(2);
        EXPECT_EQ(Obj(1)->State(), O::InProgress);
        EXPECT_TRUE(m->scores.empty());
        Kill(fighters.back());
        Frames(2);
        EXPECT_EQ(Obj(1)->State(), O::Complete);
        EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy fighters", 100}}));
        // One more death that is not the frigate's (every one counts): nothing changes.
        Enemy* extra = Ships(EnemyType::Frigate).front()->GetComponentInChildren<EnemySpawner>(true)->SpawnOne(
            EnemyType::Light, EnemySpawner::SpawnPosition::onSphere, 500, EnemySpawner::SpawnRotation::random, 0,
            false);
        Frames(2);
        Kill(extra);
        Frames(2);
        EXPECT_EQ(m->scores.size(), 1u);
        EXPECT_EQ(Obj(0)->State(), O::InProgress);
        EXPECT_FALSE(Gate()->isOpen);
        m->scores.clear();
    }
}

// The frigate down first: the gate opens at once with the way home, and leaving through it with
// fighters still up fails their objective and adds no 100. Back in Juniper the gate is shut.
TEST_F(LostPatrolTest, TheFrigateDownFirstOpensTheGateAndLeavingFailsTheFighters) {
    Config::SetDifficulty(2);
    ASSERT_TRUE(Load(5, LostPatrol::kFrigateScene));
    Seconds(0.5f);
    ASSERT_EQ(Ships(EnemyType::Light).size(), 3u);
    Kill(Ships(EnemyType::Light).front());
    Kill(Ships(EnemyType::Frigate).front());
    Frames(2);
    EXPECT_EQ(Obj(0)->State(), O::Complete);
    EXPECT_EQ(Obj(2)->State(), O::InProgress);
    EXPECT_TRUE(Gate()->isOpen);
    GameEvents::Get().hyperEntered.Raise(PlayerSingleton::player.get()->GetComponentInChildren<HyperDrive>(true));
    EXPECT_TRUE(WaitForScene("In Hyper", 400));
    EXPECT_EQ(Obj(1)->State(), O::Failed);
    EXPECT_EQ(Obj(2)->State(), O::Complete);
    EXPECT_TRUE(m->scores.empty());
    ASSERT_TRUE(WaitForScene("Hyper Gate", 72 * 30));
    Frames(2);
    EXPECT_EQ(m->stageID, 7);
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(Gate()->isOpen) << "shut behind the pilot";
}

// No frigate when the launch falls due: no fighters, the objectives open and stay open.
TEST_F(LostPatrolTest, WithoutAFrigateNoFightersComeAndTheObjectivesStayOpen) {
    ASSERT_TRUE(Load(5, LostPatrol::kFrigateScene));
    plat::GameObject* frigate = plat::GameObject::Find("Frigate");
    ASSERT_NE(frigate, nullptr);
    plat::Destroy(frigate);
    Seconds(3);
    EXPECT_TRUE(Ships(EnemyType::Light).empty());
    EXPECT_EQ(Obj(0)->State(), O::InProgress);
    EXPECT_EQ(Obj(1)->State(), O::InProgress);
    EXPECT_FALSE(Gate()->isOpen);
}

}  // namespace
