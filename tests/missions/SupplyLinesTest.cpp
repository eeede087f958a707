// Campaign mission 11 on the game's own hyper gate: the freighter on its clock with all four
// containers shot off (the warp home open at once, the freighter still leaving without a kill,
// its objective failed on the way home), the escorts' 50 paid once, the freighter's own kill
// that stops the clock, the escape with cargo aboard that fails, and the gate that only the
// player's jump through fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/EnemySpawner.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/SupplyLines.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/MissionTestSupport.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;
using S = SupplyLines;

namespace {

class SupplyLinesTest : public test::MissionsTest {
protected:
    SupplyLinesTest() {
        for (const auto& each : registry().missions)
            if (each->campaignNum == 11) m = each.get();
    }
    // The gate stage, loaded as the flow loads it: from the warp before it.
    bool LoadGate() {
        registry().currentMission = m;
        m->ResetMission(false);
        m->stageID = 2;
        registry().NextStage();
        if (!WaitForScene(S::kGate, 400)) return false;
        Frames(2);
        arrived = plat::Time::time;
        heard.clear();
        if (ChatterManager* c = ChatterManager::instance.get().get())
            listen = c->onChatterPlay.Add([this](Chatter* l) { heard.push_back(l->key); });
        return m->stageID == 3;
    }
    Objective* Freighter() const { return m->stages.at(3)->objectives.at(0).get(); }
    Objective* WarpHome() const { return m->stages.at(3)->objectives.at(1).get(); }
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
            if (e->enemyType == t && e->team != Team::Player) {
                const Health* h = e->GetComponent<Health>();
                if (!h || h->isAlive()) out.push_back(e);
            }
        return out;
    }
    void Kill(Enemy* e) {
        e->GetComponent<Health>()->OnDamage(100000, Team::Player, 0);
        Frames(2);
    }
    // In frames of 1/24 s: the clock's steps are 0.3 s or more apart, and the sanitizer runs pay
    // for every frame.
    void Until(double sinceArrival) { Seconds(float(arrived + sinceArrival - plat::Time::time), 1.0f / 24); }
    // Whether radio line `key` has been queued by now: played, playing or waiting its turn.
    bool Heard(const std::string& key) const {
        for (const std::string& k : heard)
            if (k == key) return true;
        if (ChatterManager* c = ChatterManager::instance.get().get()) {
            for (const auto& [due, line] : c->queuedChatters)
                if (line->key == key) return true;
            if (c->currentChatter && c->currentChatter->key == key) return true;
        }
        return false;
    }
    static std::string Failure() {
        std::string reason;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            for (const char* r : {S::kEscapedFailure, S::kLeftFailure})
                if (e.line.find(r) != std::string::npos) reason = r;
        return reason;
    }

    Mission* m = nullptr;
    double arrived = 0;
    std::vector<std::string> heard;
    plat::Subscription listen;
};

// The freighter through the flash at 9.3 s, 500 on from the arrival spawner, with its four
// containers and turrets; the escorts at 32, 34 and 36 s. Every container shot off: the last
// one's line and the warp home open at once. The escorts down: 50 once, a later fighter kill
// pays nothing more. The freighter still warps out at 101 s, which is no kill; "nearly" (not
// "nearlyDestroy") before it and the escape line after; and warping home fails the freighter
// objective still pending.
TEST_F(SupplyLinesTest, AllContainersShotOffOpenTheWarpAtOnceAndTheFreighterLeavesWithoutAKill) {
    ASSERT_NE(m, nullptr);
    plat::AnalyticsSink::ClearRecorded();
    ASSERT_TRUE(LoadGate());
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    EXPECT_EQ(Freighter()->State(), O::Pending);
    EXPECT_EQ(WarpHome()->State(), O::Pending);
    Until(2.2);
    EXPECT_TRUE(Heard("coming"));
    Until(9.2);
    EXPECT_TRUE(Live(EnemyType::Freighter).empty());
    Until(9.45);
    ASSERT_EQ(Live(EnemyType::Freighter).size(), 1u);
    const plat::Transform* spawner = plat::GameObject::Find(S::kArrival)->transform();
    const plat::Vector3 along = Live(EnemyType::Freighter)[0]->transform()->position() - spawner->position();
    EXPECT_NEAR(plat::Vector3::Dot(along, spawner->forward()), 500, 55);
    EXPECT_EQ(Live(EnemyType::Cargo).size(), 4u);
    EXPECT_EQ(Live(EnemyType::Turret).size(), 2u);

    Until(31.9);
    EXPECT_TRUE(Heard("turrets"));
    EXPECT_TRUE(Heard("escorts"));
    EXPECT_TRUE(Live(EnemyType::Light).empty());
    for (int i = 0; i < 3; ++i) {
        Kill(Live(EnemyType::Cargo).at(0));
        EXPECT_TRUE(Heard("cargoDestroyed" + std::to_string(i + 1)));
        EXPECT_EQ(WarpHome()->State(), O::Pending);
    }
    Kill(Live(EnemyType::Cargo).at(0));
    EXPECT_TRUE(Heard("cargokilled"));
    EXPECT_EQ(WarpHome()->State(), O::InProgress) << "open at once";

    Until(36.6);
    ASSERT_EQ(Live(EnemyType::Light).size(), 3u);
    for (Enemy* e : Live(EnemyType::Light)) Kill(e);
    EnemySpawner* arrival = plat::GameObject::Find(S::kArrival)->GetComponent<EnemySpawner>();
    Kill(arrival->SpawnOne(EnemyType::Light, EnemySpawner::SpawnPosition::onCircle, 400,
                           EnemySpawner::SpawnRotation::forward, 0, false));
    EXPECT_EQ(m->scores, (Scores{{S::kFightersLine, 50}})) << "once, at the third";

    Until(76.6);
    EXPECT_TRUE(Heard("nearly"));
    EXPECT_FALSE(Heard("nearlyDestroy"));
    Until(96.6);
    EXPECT_TRUE(Heard("entering"));
    Until(101.2);
    EXPECT_EQ(Live(EnemyType::Freighter).size(), 1u) << "still charging";
    Until(106.6);
    EXPECT_TRUE(Live(EnemyType::Freighter).empty()) << "warped out";
    EXPECT_TRUE(Heard("cargokilledFreighterEscaped"));
    EXPECT_FALSE(Heard("freighterkilled"));
    EXPECT_EQ(m->scores, (Scores{{S::kFightersLine, 50}})) << "the warp-out is no kill";
    EXPECT_EQ(Freighter()->State(), O::Pending);
    EXPECT_EQ(Failure(), "");

    GameEvents::Get().warpOrdered.Raise();
    ASSERT_TRUE(WaitForScene("In Warp", 400));
    EXPECT_EQ(Freighter()->State(), O::Failed) << "left undone";
    EXPECT_EQ(WarpHome()->State(), O::Complete);
}

// The freighter's own end, by its row: shot down with its containers aboard it pays 50,
// completes its objective and opens the warp, and nothing of its clock follows (no escorts, no
// failure at the warp-out); left alone it warps out with them at 101 s, which pays nothing and
// fails the mission 5 s later.
TEST_F(SupplyLinesTest, TheFreighterShotDownPaysAndStopsTheClockWhileItsEscapeWithCargoFails) {
    ASSERT_NE(m, nullptr);
    for (const bool shot : {true, false}) {
        SCOPED_TRACE(shot ? "shot down" : "escaped");
        plat::AnalyticsSink::ClearRecorded();
        ASSERT_TRUE(LoadGate());
        Until(12);
        ASSERT_EQ(Live(EnemyType::Freighter).size(), 1u);
        Kill(Live(EnemyType::Cargo).at(0));
        if (shot) {
            Kill(Live(EnemyType::Freighter).at(0));
            EXPECT_TRUE(Heard("freighterkilled"));
            EXPECT_EQ(m->scores, (Scores{{S::kFreighterLine, 50}}));
            EXPECT_EQ(Freighter()->State(), O::Complete);
            EXPECT_EQ(WarpHome()->State(), O::InProgress);
        }
        Until(106.6);
        EXPECT_EQ(Heard("escorts"), !shot);
        EXPECT_EQ(Heard("nearlyDestroy"), !shot);
        EXPECT_EQ(Live(EnemyType::Light).size(), shot ? 0u : 3u);
        EXPECT_TRUE(Live(EnemyType::Freighter).empty());
        EXPECT_EQ(Failure(), shot ? "" : S::kEscapedFailure);
        if (!shot) {
            EXPECT_TRUE(m->scores.empty()) << "the warp-out is no kill";
            EXPECT_FALSE(Heard("freighterkilled"));
            EXPECT_EQ(WarpHome()->State(), O::Pending);
        }
    }
}

// The gate is shut at the start, so flying through it reports nothing; an open gate reports the
// drive that entered it, and only the player's fails the mission and stops the clock.
TEST_F(SupplyLinesTest, OnlyThePlayersJumpThroughAnOpenGateFailsTheMission) {
    ASSERT_NE(m, nullptr);
    plat::AnalyticsSink::ClearRecorded();
    ASSERT_TRUE(LoadGate());
    EXPECT_FALSE(plat::FindObjectOfType<HyperGateController>()->isOpen);
    HyperDrive* own = PlayerSingleton::player.get()->GetComponentInChildren<HyperDrive>(true);
    ASSERT_NE(own, nullptr);
    Until(1);
    HyperDrive* other = plat::GameObject::Create("Another Ship")->AddComponent<HyperDrive>();
    GameEvents::Get().hyperEntered.Raise(other);
    Frames(2);
    EXPECT_EQ(Failure(), "");
    GameEvents::Get().hyperEntered.Raise(own);
    Frames(2);
    EXPECT_EQ(Failure(), S::kLeftFailure);
    EXPECT_EQ(PlayerSingleton::player.get()->GetComponentInChildren<Engine>(true)->State(), EngineState::Offline);
    Until(10);
    EXPECT_EQ(m->stageID, 3);
    EXPECT_TRUE(Live(EnemyType::Freighter).empty()) << "no freighter once the pilot has gone";
}

}  // namespace
