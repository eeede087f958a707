// Campaign mission 12 on the game's own scenes: the minefield's count (no fighters before the
// fifth mine, exactly three heavies at it whoever downed it, nothing more from the sixth to the
// ninth, the tenth alone completing the mines and opening the way back), the Valiant warping in
// untouchable with "clear" after it, the heavies' 100 paid once and their objective failed by a
// pilot who leaves one behind; the nebula's gate shut behind the pilot on arrival and open, with
// the hyper drive ready, on the way back; and the first hyper objective, built without a brief,
// reading the builder's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/EnemySpawner.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/ClearingTheWay.h"
#include "platform/engine/World.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using C = ClearingTheWay;

namespace {

class ClearingTheWayTest : public test::CampaignStageTest {
protected:
    ClearingTheWayTest() : CampaignStageTest(12) {}
    Objective* Obj(int key) const { return m->stages.at(7)->objectives.at(key).get(); }
    // Live ships of the type, of any side but the player's; a ship with its Health off is live.
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
            if (e->enemyType == t && e->team != Team::Player) {
                const Health* h = e->GetComponent<Health>();
                if (!h || h->isAlive()) out.push_back(e);
            }
        return out;
    }
    void Kill(Enemy* e, Team by) {
        e->GetComponent<Health>()->OnDamage(100000, by, 0);
        Frames(2);
    }
    static plat::Vector3 At(const char* name) { return plat::GameObject::Find(name)->transform()->position(); }
    static HyperGateController* Gate() { return plat::FindObjectOfType<HyperGateController>(); }
};

TEST_F(ClearingTheWayTest, TheFifthMineBringsThreeHeaviesOnceAndOnlyTheTenthOpensTheWayForTheValiant) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(7));
    EXPECT_EQ(Obj(C::kKillMines)->State(), O::InProgress);
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::Hidden);
    EXPECT_FALSE(Obj(C::kKillFighters)->primary);
    EXPECT_EQ(Obj(C::kWarpBack)->State(), O::Pending);
    std::vector<Enemy*> mines = Live(EnemyType::SpaceMine);
    ASSERT_EQ(mines.size(), 10u);
    for (Enemy* e : mines) EXPECT_LE((e->transform()->position() - At(C::kMineSpawner)).magnitude(), C::kMineRadius + 1);

    // Who downs a mine does not matter: a mine that blows itself up on the player counts too.
    for (int i = 0; i < 4; ++i) Kill(mines[size_t(i)], i % 2 ? Team::Enemy : Team::Player);
    EXPECT_TRUE(Live(EnemyType::Heavy).empty());
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::Hidden);
    Kill(mines[4], Team::Enemy);
    std::vector<Enemy*> heavies = Live(EnemyType::Heavy);
    ASSERT_EQ(heavies.size(), 3u);
    for (Enemy* e : heavies) {
        EXPECT_EQ(e->team, Team::Enemy);
        // On the spawner's disc, flown a few frames since.
        EXPECT_LT((e->transform()->position() - At(C::kFighterSpawners)).magnitude(), C::kFighterRadius + 20);
    }
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::InProgress);
    for (int i = 5; i < 9; ++i) Kill(mines[size_t(i)], Team::Player);
    EXPECT_EQ(Live(EnemyType::Heavy).size(), 3u);
    EXPECT_EQ(Obj(C::kKillMines)->State(), O::InProgress);
    EXPECT_EQ(Obj(C::kWarpBack)->State(), O::Pending);

    Kill(mines[9], Team::Player);
    EXPECT_EQ(Obj(C::kKillMines)->State(), O::Complete);
    EXPECT_EQ(Obj(C::kWarpBack)->State(), O::InProgress);
    EXPECT_EQ(Live(EnemyType::Heavy).size(), 3u);
    Seconds(C::kValiantAfter - 0.5f, 1.0f / 24);
    EXPECT_TRUE(Live(EnemyType::Valiant).empty());
    Seconds(1, 1.0f / 24);
    std::vector<Enemy*> valiant = Live(EnemyType::Valiant);
    ASSERT_EQ(valiant.size(), 1u);
    EXPECT_LT((valiant[0]->transform()->position() - At(C::kValiantSpawner)).magnitude(), C::kValiantRadius + 50);
    // Untouchable: its Health is off, and a disabled Health takes no damage.
    Health* hull = valiant[0]->GetComponent<Health>();
    EXPECT_FALSE(hull->enabled());
    hull->OnDamage(100000, Team::Enemy, 0);
    EXPECT_EQ(hull->health, hull->fullHealth);
    EXPECT_TRUE(Queued("clear", 72 * 4));

    // Two heavies down pay nothing; the third pays 100 and completes their objective, once.
    Kill(heavies[0], Team::Player);
    Kill(heavies[1], Team::Friend);
    EXPECT_TRUE(m->scores.empty());
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::InProgress);
    Kill(heavies[2], Team::Player);
    EXPECT_EQ(m->scores, (Scores{{C::kFightersLine, C::kFightersPoints}}));
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::Complete);
    EXPECT_EQ(Live(EnemyType::Valiant).size(), 1u);
}

// The mines cleared with a heavy still up and the warp back taken: the open fighters' objective
// fails on leaving, and no 100 is paid.
TEST_F(ClearingTheWayTest, LeavingTheFieldWithAHeavyUpFailsTheFightersAndPaysNothing) {
    ASSERT_TRUE(LoadStage(7));
    for (Enemy* e : Live(EnemyType::SpaceMine)) Kill(e, Team::Player);
    std::vector<Enemy*> heavies = Live(EnemyType::Heavy);
    ASSERT_EQ(heavies.size(), 3u);
    Kill(heavies[0], Team::Player);
    Kill(heavies[1], Team::Player);
    ASSERT_EQ(Obj(C::kWarpBack)->State(), O::InProgress);
    GameEvents::Get().warpOrdered.Raise();
    EXPECT_TRUE(WaitForScene("In Warp", 400));
    EXPECT_EQ(Obj(C::kKillFighters)->State(), O::Failed);
    EXPECT_EQ(Obj(C::kKillMines)->State(), O::Complete);
    EXPECT_EQ(Obj(C::kWarpBack)->State(), O::Complete);
    EXPECT_TRUE(m->scores.empty());
}

// Out of hyper into the nebula the gate shuts behind the pilot; coming back to it by warp it is
// open (a scene of its own, whatever stage 5 did to it) and the hyper drive ready, so the jump
// goes through and moves on. Stage 3's objective, built without a brief, reads the builder's.
TEST_F(ClearingTheWayTest, TheNebulaGateIsShutOnArrivalAndOpenWithTheDriveReadyOnTheWayBack) {
    ASSERT_TRUE(LoadStage(3));
    EXPECT_EQ(m->stages.at(3)->objectives.at(0)->brief, "Fly through the hyper gate");
    ASSERT_TRUE(LoadStage(5));
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(Gate()->isOpen);
    EXPECT_EQ(m->stages.at(5)->objectives.at(0)->State(), O::InProgress);

    // Arriving by warp from the minefield, after stage 5 shut the gate in this same scene.
    ASSERT_TRUE(LoadStage(9));
    ASSERT_NE(Gate(), nullptr);
    EXPECT_TRUE(Gate()->isOpen);
    HyperDrive* drive = PlayerSingleton::player.get()->GetComponentInChildren<HyperDrive>(true);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->state, EngineState::Ready);
    GameEvents::Get().hyperEntered.Raise(drive);
    EXPECT_TRUE(WaitForScene("In Hyper", 400));
    EXPECT_EQ(m->stages.at(9)->objectives.at(0)->State(), O::Complete);
    ASSERT_TRUE(WaitForScene("Hyper Gate", 72 * 30));
    Frames(2);
    EXPECT_EQ(m->stageID, 11);
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FALSE(Gate()->isOpen) << "shut behind the pilot";
}

}  // namespace
