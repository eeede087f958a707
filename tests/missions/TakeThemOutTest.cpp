// Campaign mission 6 on the game's own gate scene: the three waves, each brought on early when the
// one before is wiped out, counted by type alone; the opening that goes on without its gate line;
// the "near" warning at most once in ten seconds; and every jump through the gate failing the
// mission once, named for who went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/TakeThemOut.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class TakeThemOutTest : public test::CampaignStageTest {
protected:
    TakeThemOutTest() : CampaignStageTest(6) {}
    // The gate stage, loaded as the flow loads it: from the warp before it.
    bool LoadGate() {
        if (!LoadStage(3, "Hyper Gate")) return false;
        // Off to the side: the ship arrives flying at the open gate, and nobody steers it here.
        Put(PlayerSingleton::player.get().get(), {-3000, 0, 1500}, {-3000, 0, 1500});
        if (ChatterManager* c = ChatterManager::instance.get().get())
            played = c->onChatterPlay.Add([this](Chatter* l) { heard.push_back(l->key); });
        return true;
    }
    Objective* Warp() const { return m->stages.at(3)->objectives.at(0).get(); }
    Objective* KillBombers() const { return m->stages.at(3)->objectives.at(1).get(); }
    Objective* KillFighters() const { return m->stages.at(3)->objectives.at(2).get(); }
    static std::vector<Enemy*> Ships(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team == Team::Enemy && e->gameObject()->activeInHierarchy() &&
                e->GetComponent<Health>()->isAlive())
                out.push_back(e.get());
        return out;
    }
    int Alive() const {
        int n = 0;
        for (EnemyType t : {EnemyType::Bomber, EnemyType::Light, EnemyType::Quick, EnemyType::Heavy})
            n += int(Ships(t).size());
        return n;
    }
    // Steps until `done` or the seconds pass; the game seconds it took, or -1.
    float Until(const std::function<bool()>& done, float seconds) {
        const double from = plat::Time::time;
        for (int i = 0; i < int(seconds * 72) && !done(); ++i) NextFrame();
        return done() ? float(plat::Time::time - from) : -1;
    }
    static void KillAll(EnemyType t) {
        for (Enemy* e : Ships(t)) e->GetComponent<Health>()->OnDamage(100000, Team::Player, 0);
    }
    int Count(const std::string& key) const { return int(std::count(heard.begin(), heard.end(), key)); }
    // Put where a trigger sees it arrive: just outside, then inside, a frame apart.
    void Put(plat::GameObject* go, const plat::Vector3& outside, const plat::Vector3& inside) {
        for (const plat::Vector3& at : {outside, inside}) {
            go->transform()->set_position(at);
            if (auto* body = go->GetComponent<plat::Rigidbody>()) {
                body->set_position(at);
                body->set_velocity({});
            }
            Frames(2);
        }
    }
    // A ship's drive reporting the open gate, as it does on entering the mouth.
    void Through(plat::GameObject* go) {
        GameEvents::Get().hyperEntered.Raise(go->GetComponent<HyperDrive>());
        Frames(2);
    }
    // The reasons the mission was failed for, as its failure events carry them.
    static std::vector<std::string> Failures() {
        std::vector<std::string> out;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            if (e.name == "level_fail") out.push_back(std::get<std::string>(e.fields.at("reason")));
        return out;
    }

    std::vector<std::string> heard;
    plat::Subscription played;
};

// The opening waits for the gate line, then "first" and 8 s; each wave comes 3 + 5 s after the
// one before is wiped out (and at its first check after that), so a quick pilot never waits out
// the 40 and 45 s. Bombers fly for the gate, unarmed and unretreating; a Heavy, never spawned
// here, counts for nothing, so the escorts' 100 comes at the fifth escort, the warp home at the
// sixth bomber.
TEST_F(TakeThemOutTest, WavesWipedOutEarlyComeOnSoonerAndOnlyBombersAndEscortsCount) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadGate());
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->promixityCheck.get(), nullptr);
    EXPECT_TRUE(gate->promixityCheck->activeSelf()) << "switched on by the opening";
    EXPECT_EQ(Warp()->State(), O::Pending);
    EXPECT_EQ(KillBombers()->State(), O::Hidden);
    EXPECT_FALSE(KillFighters()->primary);

    ASSERT_GT(Until([&] { return !Ships(EnemyType::Bomber).empty(); }, 40), 0);
    ASSERT_GE(Count("gate"), 1);
    EXPECT_EQ(Count("first"), 1) << "after the gate line";
    EXPECT_EQ(KillBombers()->State(), O::InProgress);
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    Enemy* bomber = Ships(EnemyType::Bomber).front();
    EXPECT_EQ(bomber->GetComponent<AI_Target>()->Target(), gate->gameObject());
    EXPECT_FALSE(bomber->GetComponent<AI_Firing>()->enabled());
    EXPECT_FALSE(bomber->GetComponent<plat::Animator>()->GetBool("AllowRetreat"));
    EXPECT_EQ(bomber->GetComponent<AI_Steering>()->bigAvoidDistance, 0);
    ASSERT_GT(Until([&] { return Ships(EnemyType::Light).size() == 1; }, 2), 0);

    // A Heavy from the scene's other spawner, shot down before any escort.
    EnemySpawner* other = plat::GameObject::Find("EnemySpawner")->GetComponent<EnemySpawner>();
    ASSERT_NE(other->SpawnOne(EnemyType::Heavy, EnemySpawner::SpawnPosition::inSphere, 50,
                              EnemySpawner::SpawnRotation::forward, 0, false),
              nullptr);
    Frames(2);
    KillAll(EnemyType::Heavy);

    struct Wave {
        EnemyType escort;
        size_t bombers, escorts;
        const char* line;
    };
    const Wave next[] = {{EnemyType::Light, 2, 2, "second"}, {EnemyType::Quick, 3, 2, "third"}};
    for (const Wave& w : next) {
        SCOPED_TRACE(w.line);
        KillAll(EnemyType::Bomber);
        KillAll(EnemyType::Light);
        const float after = Until([&] { return Ships(EnemyType::Bomber).size() == w.bombers; }, 30);
        // 0 to 1 s to the next check, 3 s, the line and 5 s, and one bomber a second.
        EXPECT_GE(after, 8 + float(w.bombers) - 1);
        EXPECT_LE(after, 9 + float(w.bombers));
        EXPECT_EQ(Count(w.line), 1);
        ASSERT_GT(Until([&] { return Ships(w.escort).size() == w.escorts; }, 3), 0);
        EXPECT_TRUE(m->scores.empty());
        EXPECT_EQ(KillFighters()->State(), O::InProgress);
    }
    // Four escorts down and the Heavy: not yet the five.
    Ships(EnemyType::Quick).front()->GetComponent<Health>()->OnDamage(100000, Team::Enemy, 0);
    Frames(2);
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    EXPECT_TRUE(m->scores.empty());
    KillAll(EnemyType::Quick);
    Frames(2);
    EXPECT_EQ(KillFighters()->State(), O::Complete);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed all the fighters", 100}}));
    EXPECT_EQ(Warp()->State(), O::Pending);

    KillAll(EnemyType::Bomber);
    Frames(2);
    EXPECT_EQ(KillBombers()->State(), O::Complete);
    EXPECT_EQ(Warp()->State(), O::InProgress);
    EXPECT_GT(Until([&] { return Count("all") == 1; }, 8), 0);
    // Nothing more comes.
    Seconds(50);
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(m->scores.size(), 1u);
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

// A gate line that never ends (lost from the queue here, as a missing line would be) holds the
// waves back only for the opening's limit.
TEST_F(TakeThemOutTest, WithoutTheGateLineEndingTheFirstWaveStillComes) {
    ASSERT_TRUE(LoadGate());
    ChatterManager* c = ChatterManager::instance.get().get();
    ASSERT_NE(c, nullptr);
    ASSERT_GT(Until([&] { return c->loaded && !c->queuedChatters.empty(); }, 2), -1);
    c->queuedChatters.clear();
    const float after = Until([&] { return !Ships(EnemyType::Bomber).empty(); }, 60);
    EXPECT_GE(after, TakeThemOut::kGateLineWait + 8 - 1);
    EXPECT_LE(after, TakeThemOut::kGateLineWait + 8 + 1);
    EXPECT_EQ(Count("gate"), 0);
    EXPECT_EQ(KillBombers()->State(), O::InProgress);
}

// Bombers crossing the route's trigger and the gate's: "near" once for two 4 s apart, again for
// one 11 s after the first; a fighter in the trigger says nothing.
TEST_F(TakeThemOutTest, NearIsSaidAtMostOnceInTenSecondsAndOnlyForBombers) {
    ASSERT_TRUE(LoadGate());
    ASSERT_GT(Until([&] { return Ships(EnemyType::Light).size() == 1; }, 40), 0);
    EnemySpawner* spawner = plat::GameObject::Find(TakeThemOut::kSpawner)->GetComponent<EnemySpawner>();
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    Enemy* second = TakeThemOut::SpawnBomber(*spawner, gate->gameObject(), 500);
    ASSERT_NE(second, nullptr);
    Seconds(4);  // for "first" to be over and the warp-ins to end
    heard.clear();
    const plat::Vector3 route = plat::GameObject::Find("Bomber Route")->transform()->position();
    const plat::Vector3 out{0, 0, 1200}, in{0, 0, 1000};  // beside the route trigger
    Put(Ships(EnemyType::Light).front()->gameObject(), route + out, route);
    Seconds(1);
    EXPECT_EQ(Count("near"), 0) << "a fighter";
    Put(Ships(EnemyType::Bomber).front()->gameObject(), route + out, route);
    Seconds(4);
    Put(second->gameObject(), out, in / 4);  // into the gate's proximity check
    Seconds(3);
    EXPECT_EQ(Count("near"), 1);
    Seconds(4);
    Put(Ships(EnemyType::Bomber).front()->gameObject(), route + out, route);
    Seconds(3);
    EXPECT_EQ(Count("near"), 2);
}

// Through the open gate (the drive's report; the walkthrough flies a bomber in): the player, a
// bomber, or an escort given a drive each fail the mission at once, named for who went, and the player's engine goes offline; a second ship through does
// not fail it again.
TEST_F(TakeThemOutTest, AnyShipThroughTheGateFailsTheMissionOnceNamedForWhoWent) {
    struct Row {
        const char* who;
        const char* reason;
    };
    const Row rows[] = {{"player", "You left the mission area"},
                        {"bomber", "A bomber escaped"},
                        {"escort", "An enemy ship escaped"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        ASSERT_TRUE(LoadGate());
        ASSERT_GT(Until([&] { return Ships(EnemyType::Light).size() == 1; }, 40), 0);
        Seconds(2);
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        plat::GameObject* goes = ship;
        if (std::string(r.who) == "bomber") goes = Ships(EnemyType::Bomber).front()->gameObject();
        if (std::string(r.who) == "escort") {
            goes = Ships(EnemyType::Light).front()->gameObject();
            goes->AddComponent<HyperDrive>();
        }
        plat::AnalyticsSink::ClearRecorded();
        Through(goes);
        EXPECT_EQ(Failures(), std::vector<std::string>{r.reason});
        EXPECT_EQ(ship->GetComponentInChildren<Engine>(true)->State(), EngineState::Offline);
        log.Clear();
        Through(goes == ship ? Ships(EnemyType::Bomber).front()->gameObject() : ship);
        EXPECT_EQ(Failures(), std::vector<std::string>{r.reason});
        EXPECT_FALSE(log.Contains("already ended"));
    }
}

}  // namespace
