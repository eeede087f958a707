// Campaign mission 9 on the game's own hyper gate and station: the escort on its clock with one
// container lost (its line, the retarget, no cargo score, the parked freighter without it, also
// after a continuation), the fighters' objective held until all eight are down, the warp-out
// that is not a loss, the ways the escort fails, and the gate that only the open one reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AI_Target.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/EscortDuty.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class EscortDutyTest : public test::CampaignStageTest {
protected:
    EscortDutyTest() : CampaignStageTest(9) {}
    // The gate stage, loaded as the flow loads it: from the warp before it.
    bool LoadGate() {
        const bool loaded = LoadStage(3, EscortDuty::kGate);
        arrived = plat::Time::time;
        return loaded;
    }
    Objective* Protect() const { return m->stages.at(3)->objectives.at(0).get(); }
    Objective* KillAll() const { return m->stages.at(3)->objectives.at(1).get(); }
    Objective* WarpHome() const { return m->stages.at(3)->objectives.at(2).get(); }
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
            if (e->enemyType == t && e->team != Team::Player) {
                const Health* h = e->GetComponent<Health>();
                if (!h || h->isAlive()) out.push_back(e);
            }
        return out;
    }
    static Enemy* Cargo(int id) {
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(true))
            if (e->enemyType == EnemyType::Cargo && e->id == id) return e;
        return nullptr;
    }
    void Kill(Enemy* e, Team by = Team::Enemy) {
        e->GetComponent<Health>()->OnDamage(100000, by, 0);
        Frames(2);
    }
    // Every fighter alive shot down by the player; how many.
    int KillFighters() {
        int n = 0;
        for (EnemyType t : {EnemyType::Light, EnemyType::Heavy})
            for (Enemy* e : Live(t)) {
                Kill(e, Team::Player);
                ++n;
            }
        return n;
    }
    void Until(double sinceArrival) { Seconds(float(arrived + sinceArrival - plat::Time::time)); }
    // The reason the mission last failed with, as reported to analytics ("" when it did not).
    static std::string Failure() {
        std::string reason;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            for (const char* r :
                 {EscortDuty::kLeftFailure, EscortDuty::kCargoFailure, EscortDuty::kFreighterFailure})
                if (e.line.find(r) != std::string::npos) reason = r;
        return reason;
    }
    // Which of the parked freighter's containers show, by id.
    static std::vector<int> ParkedContainers() {
        std::vector<int> ids;
        for (int id = 1; id <= EscortDuty::kContainers; ++id)
            if (Enemy* c = Cargo(id); c && c->gameObject()->activeInHierarchy()) ids.push_back(id);
        return ids;
    }

    double arrived = 0;
};

// The whole escort with one container lost: the gate shut at the start; the freighter through
// the flash 500 on from the arrival spawner; "fighters", then a wave every 30 s; the lost
// container's line and every fighter sent at something still there; the fighters' objective
// open until the eighth is down, each wave cleared as it comes; the warp-out that completes the
// protection without the cargo's 50 and fails nothing; and in the hangar the freighter parked
// without that container, as again after a continuation rebuilt the stages.
TEST_F(EscortDutyTest, OneContainerLostIsMissingInTheHangarAndTheFightersCountOnlyAtEight) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadGate());
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    EXPECT_EQ(Protect()->State(), O::Pending);
    EXPECT_EQ(KillAll()->State(), O::Hidden);
    EXPECT_EQ(WarpHome()->State(), O::Hidden);
    Until(6.2);
    EXPECT_TRUE(Live(EnemyType::AlliedFreighter).empty());
    Until(6.4);
    ASSERT_EQ(Live(EnemyType::AlliedFreighter).size(), 1u);
    const plat::Transform* spawner = plat::GameObject::Find(EscortDuty::kArrival)->transform();
    const plat::Vector3 along =
        Live(EnemyType::AlliedFreighter)[0]->transform()->position() - spawner->position();
    EXPECT_NEAR(plat::Vector3::Dot(along, spawner->forward()), 500, 55);
    EXPECT_EQ(Live(EnemyType::Cargo).size(), 4u);
    EXPECT_EQ(Protect()->State(), O::InProgress);
    EXPECT_TRUE(Queued("arrive"));

    Until(21.5);
    EXPECT_TRUE(Queued("fighters"));
    Until(29.1);
    EXPECT_EQ(KillAll()->State(), O::Hidden);
    Until(29.5);
    EXPECT_EQ(KillAll()->State(), O::InProgress);
    ASSERT_EQ(Live(EnemyType::Light).size(), 1u);
    Until(30.5);
    ASSERT_EQ(Live(EnemyType::Heavy).size(), 1u);
    Kill(Cargo(1));
    EXPECT_TRUE(Queued("cargoDestroyed1"));
    for (EnemyType t : {EnemyType::Light, EnemyType::Heavy}) {
        AI_Target* aim = Live(t)[0]->GetComponent<AI_Target>();
        ASSERT_NE(aim->Target(), nullptr);
        const Enemy* at = aim->Target()->GetComponent<Enemy>();
        EXPECT_TRUE(!at || at->id != 1 || at->enemyType != EnemyType::Cargo) << "sent at the lost container";
    }

    int downed = 0;
    for (double wave : {31.0, 62.0, 93.0, 124.0}) {
        Until(wave);
        EXPECT_EQ(KillAll()->State(), O::InProgress) << "before the wave at " << wave - 1.5;
        downed += KillFighters();
    }
    EXPECT_EQ(downed, 8);
    EXPECT_EQ(KillAll()->State(), O::Complete);
    EXPECT_TRUE(Queued("nearly", 1) || Queued("entering", 1));
    EXPECT_EQ(m->scores, (Scores{{EscortDuty::kFightersLine, 50}}));

    Until(157.5);
    EXPECT_EQ(Live(EnemyType::AlliedFreighter).size(), 1u) << "still charging";
    EXPECT_EQ(WarpHome()->State(), O::Hidden);
    Until(159);
    EXPECT_EQ(Protect()->State(), O::Complete);
    EXPECT_EQ(WarpHome()->State(), O::InProgress);
    Until(162);
    EXPECT_TRUE(Live(EnemyType::AlliedFreighter).empty()) << "gone to Brinthorn";
    EXPECT_EQ(Protect()->State(), O::Complete) << "the warp-out is no loss";
    EXPECT_EQ(Failure(), "");
    EXPECT_EQ(m->scores, (Scores{{EscortDuty::kFightersLine, 50}})) << "no cargo score with one lost";

    GameEvents::Get().warpOrdered.Raise();
    ASSERT_TRUE(WaitForScene("In Warp", 400));
    ASSERT_TRUE(WaitForScene("Base", 72 * 60));
    Frames(3);
    ASSERT_EQ(m->stageID, 5);
    ASSERT_EQ(Live(EnemyType::AlliedFreighter).size(), 1u);
    const Enemy* parked = Live(EnemyType::AlliedFreighter)[0];
    EXPECT_LT((parked->transform()->position() -
               plat::GameObject::Find(EscortDuty::kParking)->transform()->position())
                  .magnitude(),
              51);
    EXPECT_EQ(parked->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_EQ(ParkedContainers(), (std::vector<int>{2, 3, 4}));

    registry().ContinueMission();
    ASSERT_TRUE(WaitForScene("Base", 400));
    Frames(3);
    EXPECT_EQ(m->stageID, 5);
    EXPECT_EQ(ParkedContainers(), (std::vector<int>{2, 3, 4})) << "after a continuation";
}

// The escort fails when the last container or the freighter is lost, whoever did it: its line,
// the failure reported, the protection failed, no further wave, and the menu 7 s later. With
// the containers gone every fighter left turns on the player.
TEST_F(EscortDutyTest, TheLastContainerOrTheFreighterLostFailsTheEscortAndStopsTheWaves) {
    ASSERT_NE(m, nullptr);
    struct Row {
        bool freighter;
        double at;  // 28: before the first wave, 31: after it
        const char* line;
        const char* failure;
    };
    for (const Row& r : {Row{false, 31, "cargokilled", EscortDuty::kCargoFailure},
                         Row{true, 28, "freighterkilled", EscortDuty::kFreighterFailure}}) {
        SCOPED_TRACE(r.line);
        plat::AnalyticsSink::ClearRecorded();
        ASSERT_TRUE(LoadGate());
        Until(r.at);
        const size_t fighters = Live(EnemyType::Light).size() + Live(EnemyType::Heavy).size();
        EXPECT_EQ(fighters, r.at > 30 ? 2u : 0u);
        if (r.freighter) {
            Kill(Live(EnemyType::AlliedFreighter)[0], Team::Player);
        } else {
            for (int id = 1; id <= 3; ++id) Kill(Cargo(id));
            EXPECT_EQ(Protect()->State(), O::InProgress);
            EXPECT_EQ(Failure(), "");
            Kill(Cargo(4));
            for (EnemyType t : {EnemyType::Light, EnemyType::Heavy})
                EXPECT_EQ(Live(t)[0]->GetComponent<AI_Target>()->Target(),
                          PlayerSingleton::player.get().get());
        }
        EXPECT_TRUE(Queued(r.line));
        EXPECT_EQ(Protect()->State(), O::Failed);
        EXPECT_EQ(Failure(), r.failure);
        Until(r.at + 3);
        EXPECT_EQ(Live(EnemyType::Light).size() + Live(EnemyType::Heavy).size(), fighters)
            << "no further wave";
        ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 8));
    }
}

// The gate is shut at the start, so flying through it reports nothing; an open gate reports the
// drive that entered it, and only the player's fails the escort.
TEST_F(EscortDutyTest, OnlyThePlayersJumpThroughAnOpenGateFailsTheEscort) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadGate());
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen) << "no hyper event while it is shut";
    HyperDrive* own = PlayerSingleton::player.get()->GetComponentInChildren<HyperDrive>(true);
    ASSERT_NE(own, nullptr);
    Until(25);
    HyperDrive* other = plat::GameObject::Create("Another Ship")->AddComponent<HyperDrive>();
    GameEvents::Get().hyperEntered.Raise(other);
    Frames(2);
    EXPECT_EQ(Protect()->State(), O::InProgress);
    EXPECT_EQ(Failure(), "");
    GameEvents::Get().hyperEntered.Raise(own);
    Frames(2);
    EXPECT_EQ(Protect()->State(), O::Failed);
    EXPECT_EQ(Failure(), EscortDuty::kLeftFailure);
    EXPECT_EQ(PlayerSingleton::player.get()->GetComponentInChildren<Engine>(true)->State(),
              EngineState::Offline);
    Until(30.5);
    EXPECT_EQ(m->stageID, 3);
    EXPECT_TRUE(Live(EnemyType::Light).empty()) << "no waves once the pilot has gone";
}

}  // namespace
