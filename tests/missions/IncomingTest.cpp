// Campaign mission 13 on the game's own station: the waves by difficulty with their types and
// targets, the Valiant parked and the station's hull switched on, the dock opened once at the
// last death, the hangar timers and the trigger at its mouth that only the player's leaving
// disarms, the warnings and friendly-fire lines once each with the score lines on docking, and
// the losses that fail the mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AI_Target.h"
#include "ai/EnemySpawner.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "missions/campaign/Incoming.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"
#include "support/MissionTestSupport.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class IncomingTest : public test::MissionsTest {
protected:
    IncomingTest() {
        plat::Random::InitState(13);
        plat::AnalyticsSink::StartRecording();
        for (const auto& each : registry().missions)
            if (each->campaignNum == 13) m = each.get();
    }
    ~IncomingTest() override {
        plat::AnalyticsSink::StopRecording();
        Config::SetDifficulty(2);
    }
    // The mission started at a difficulty, in the station.
    bool Load(int difficulty = 2) {
        Config::SetDifficulty(difficulty);
        plat::AnalyticsSink::ClearRecorded();
        if (!registry().StartMission(m)) return false;
        if (!WaitForScene("Base", 400)) return false;
        Frames(2);
        started = plat::Time::time;
        heard.clear();
        if (ChatterManager* c = ChatterManager::instance.get().get())
            listening = c->onChatterPlay.Add([this](Chatter* l) { heard.push_back(l->key); });
        return m->stageID == 0;
    }
    Objective* Obj(int key) const { return m->stages.at(0)->objectives.at(key).get(); }
    Objective* ProtectBase() const { return Obj(0); }
    Objective* ProtectValiant() const { return Obj(1); }
    Objective* KillBombers() const { return Obj(2); }
    Objective* KillFighters() const { return Obj(3); }
    Objective* Dock() const { return Obj(4); }
    // In long frames: the script runs on its clock, nothing is flown.
    void Until(double sinceStart) { Seconds(float(started + sinceStart - plat::Time::time), 0.05f); }
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (Enemy* e : plat::FindObjectsOfType<Enemy>(false))
            if (e->enemyType == t && e->team != Team::Player) {
                const Health* h = e->GetComponent<Health>();
                if (!h || h->isAlive()) out.push_back(e);
            }
        return out;
    }
    static Enemy* One(EnemyType t) {
        std::vector<Enemy*> v = Live(t);
        return v.size() == 1 ? v[0] : nullptr;
    }
    void Kill(Enemy* e, Team by = Team::Player) {
        e->GetComponent<Health>()->OnDamage(100000, by, 0);
        Frames(2);
    }
    int KillAttackers() {
        int n = 0;
        for (EnemyType t : {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick, EnemyType::Bomber})
            for (Enemy* e : Live(t)) {
                Kill(e);
                ++n;
            }
        return n;
    }
    // How often `key` was asked for: played, playing or waiting.
    int Said(const std::string& key) const {
        int n = 0;
        for (const std::string& k : heard) n += k == key;
        if (ChatterManager* c = ChatterManager::instance.get().get()) {
            for (const auto& [due, line] : c->queuedChatters) n += line->key == key;
        }
        return n;
    }
    static std::string Failure() {
        std::string reason;
        for (const auto& e : plat::AnalyticsSink::Recorded())
            for (const char* r : {Incoming::kHidFailure, Incoming::kValiantFailure, Incoming::kBaseFailure})
                if (e.name == "level_fail" && e.line.find(r) != std::string::npos) reason = r;
        return reason;
    }
    static HangerDoors* Doors() {
        return plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    }
    static LocationTrigger* ExitTrigger() {
        for (LocationTrigger* t : plat::FindObjectsOfType<LocationTrigger>())
            if (t->id == Incoming::kExitTrigger) return t;
        return nullptr;
    }
    void Cross(Enemy* who) {
        GameEvents::Get().locationTrigger.Raise(who, ExitTrigger());
        Frames(2);
    }
    static Enemy* PlayerEntity() {
        return PlayerSingleton::player.get()->GetComponentInChildren<Enemy>(true);
    }

    Mission* m = nullptr;
    double started = 0;
    std::vector<std::string> heard;
    plat::Subscription listening;
};

TEST_F(IncomingTest, TheWavesGrowWithTheDifficulty) {
    for (int d = 0; d < Config::kDifficultyCount; ++d) {
        const Incoming::Waves w = Incoming::WavesFor(d);
        EXPECT_EQ(w.enemyWaves, d + 2) << d;
        EXPECT_EQ(w.enemyCount, 2 * (d + 2)) << d;
        EXPECT_EQ(w.bomberCount, d + 2) << d;
    }
}

// Normal: the station's hull switched on and the Valiant parked cold; four waves 35 s apart of
// two fighters each (Light, Heavy, Quick, Light) sent at the player, the station or the Valiant,
// and a bomber sent at the station; the dock objective and hangar 1 opened at the last death
// only, and "won" asked for once, however many deaths follow.
TEST_F(IncomingTest, OnNormalFourWavesComeAndTheDockOpensOnceAtTheLastDeath) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Load(2));
    EXPECT_TRUE(m->stages.at(0)->isFinalStage);
    Enemy* station = One(EnemyType::Brinthorn);
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->GetComponent<Health>()->enabled());
    Enemy* valiant = One(EnemyType::Valiant);
    ASSERT_NE(valiant, nullptr);
    EXPECT_EQ(valiant->team, Team::Friend);
    EXPECT_EQ(valiant->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_TRUE(valiant->GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_LT((valiant->transform()->position() -
               plat::GameObject::Find(Incoming::kParking)->transform()->position())
                  .magnitude(),
              1);
    const std::vector<const plat::GameObject*> targets{PlayerSingleton::player.get().get(),
                                                       station->gameObject(), valiant->gameObject()};
    Cross(PlayerEntity());  // out of the hangar

    const EnemyType expected[] = {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick, EnemyType::Light};
    for (int wave = 0; wave < 4; ++wave) {
        SCOPED_TRACE(wave);
        Until(wave * Incoming::kWaveEvery + 1);
        std::vector<Enemy*> fighters = Live(expected[wave]);
        ASSERT_EQ(fighters.size(), 2u);
        for (Enemy* f : fighters) {
            const plat::GameObject* t = f->GetComponent<AI_Target>()->Target();
            EXPECT_NE(std::find(targets.begin(), targets.end(), t), targets.end());
        }
        Enemy* bomber = One(EnemyType::Bomber);
        ASSERT_NE(bomber, nullptr);
        EXPECT_EQ(bomber->GetComponent<AI_Target>()->Target(), station->gameObject());
        // All but the last wave's bomber down as they come.
        for (Enemy* f : fighters) Kill(f);
        if (wave < 3) Kill(bomber);
        EXPECT_EQ(Dock()->State(), O::Hidden);
    }
    EXPECT_EQ(KillFighters()->State(), O::Complete);
    EXPECT_EQ(KillBombers()->State(), O::InProgress);
    Kill(One(EnemyType::Bomber));
    EXPECT_EQ(KillBombers()->State(), O::Complete);
    EXPECT_EQ(Dock()->State(), O::InProgress);
    EXPECT_EQ(Said("won"), 1);
    Until(4 * Incoming::kWaveEvery + 5);
    EXPECT_EQ(KillAttackers(), 0) << "no fifth wave";
    // A stray death afterwards (a fighter spawned by anything else) asks for nothing more.
    Enemy* extra = plat::GameObject::Find(Incoming::kSpawners)
                       ->GetComponent<EnemySpawner>()
                       ->SpawnOne(EnemyType::Light, EnemySpawner::SpawnPosition::inCircle, 0,
                                  EnemySpawner::SpawnRotation::forward, 0, false);
    ASSERT_NE(extra, nullptr);
    Kill(extra);
    EXPECT_EQ(Said("won"), 1);
    EXPECT_EQ(Failure(), "");
    for (Hanger* h : plat::FindObjectsOfType<Hanger>()) {
        if (h->id == 1) {
            EXPECT_TRUE(h->openForDocking);
        }
    }
}

// The hangar's mouth: a pilot who stays in hears "getoutthere" at 45 s and fails at 60 with the
// Valiant's objective; one who leaves at 50 s hears it and does not fail, and the doors shut a
// second after; an enemy crossing the mouth first disarms nothing and leaves the doors open.
TEST_F(IncomingTest, OnlyThePlayerLeavingTheHangarDisarmsTheHidingCheck) {
    ASSERT_NE(m, nullptr);
    struct Row {
        double leaveAt;  // < 0: never
        bool enemyFirst;
    };
    for (const Row& r : {Row{-1, true}, Row{50, false}}) {
        SCOPED_TRACE(r.leaveAt);
        ASSERT_TRUE(Load(0));
        ASSERT_NE(ExitTrigger(), nullptr);
        Until(8);
        ASSERT_TRUE(Doors()->IsOpen());
        if (r.enemyFirst) {
            Enemy* fighter = Live(EnemyType::Light).at(0);
            Cross(fighter);
            Until(12);
            EXPECT_NE(ExitTrigger(), nullptr);
            EXPECT_TRUE(Doors()->IsOpen()) << "an enemy passing does not shut the player in";
        }
        Until(44.5);
        EXPECT_EQ(Said("getoutthere"), 0);
        Until(46);
        EXPECT_EQ(Said("getoutthere"), 1);
        if (r.leaveAt > 0) {
            Until(r.leaveAt);
            Cross(PlayerEntity());
            EXPECT_EQ(ExitTrigger(), nullptr) << "gone once used";
            Until(r.leaveAt + 1.5);
            EXPECT_FALSE(Doors()->IsOpen());
        }
        Until(61);
        if (r.leaveAt > 0) {
            EXPECT_EQ(Failure(), "");
            EXPECT_EQ(ProtectValiant()->State(), O::InProgress);
        } else {
            EXPECT_EQ(Failure(), Incoming::kHidFailure);
            EXPECT_EQ(ProtectValiant()->State(), O::Failed);
            EXPECT_EQ(ProtectBase()->State(), O::InProgress);
            ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 10));
        }
    }
}

// The station below half: "base50pc" once and on docking no Brinthorn line. The player's hits
// on the Valiant: "damageValiant" once however many.
TEST_F(IncomingTest, TheWarningsAndFriendlyFireLinesComeOnceAndTheDockingScoresFollowThem) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Load(0));
    Enemy* station = One(EnemyType::Brinthorn);
    Enemy* valiant = One(EnemyType::Valiant);
    ASSERT_NE(station, nullptr);
    ASSERT_NE(valiant, nullptr);
    Health* hull = station->GetComponent<Health>();
    hull->OnDamage(hull->fullHealth / 2 + 10, Team::Enemy, 0);
    Until(3);
    hull->OnDamage(10, Team::Enemy, 0);
    Until(5);
    EXPECT_EQ(Said("base50pc"), 1);
    EXPECT_EQ(Said("valiant50pc"), 0);
    for (int i = 0; i < 3; ++i) {
        GameEvents::Get().friendDamaged.Raise(valiant);
        Frames(2);
    }
    EXPECT_EQ(Said("damageValiant"), 1);
    EXPECT_EQ(Said("damageBase"), 0);
    GameEvents::Get().friendDamaged.Raise(station);
    Frames(2);
    EXPECT_EQ(Said("damageBase"), 1);

    Cross(PlayerEntity());
    KillAttackers();
    Until(Incoming::kWaveEvery + 1);
    KillAttackers();
    EXPECT_EQ(Dock()->State(), O::InProgress);
    GameEvents::Get().docked.Raise();
    Frames(3);
    EXPECT_EQ(Dock()->State(), O::Complete);
    EXPECT_TRUE(m->isComplete);
    ASSERT_GE(m->scores.size(), 1u);
    EXPECT_EQ(m->scores[0], (std::pair<std::string, int>{Incoming::kValiantLine, 50}));
    for (const auto& [line, points] : m->scores) EXPECT_NE(line, Incoming::kBaseLine);
}

// The station or the Valiant lost fails the mission with its reason and objective: early on it
// stops the waves; after the last wave has come, shooting down the rest does not open the dock.
TEST_F(IncomingTest, TheStationOrTheValiantLostFailsAndTheDockStaysShut) {
    ASSERT_NE(m, nullptr);
    struct Row {
        EnemyType lost;
        double at;  // Easiest: waves at 0 and 35 s
        const char* failure;
        int objective;
    };
    for (const Row& r : {Row{EnemyType::Brinthorn, 5, Incoming::kBaseFailure, 0},
                         Row{EnemyType::Valiant, Incoming::kWaveEvery + 1, Incoming::kValiantFailure, 1}}) {
        SCOPED_TRACE(r.failure);
        ASSERT_TRUE(Load(0));
        Cross(PlayerEntity());
        Until(r.at);
        Kill(One(r.lost), Team::Enemy);
        EXPECT_EQ(Failure(), r.failure);
        EXPECT_EQ(Obj(r.objective)->State(), O::Failed);
        EXPECT_EQ(Obj(1 - r.objective)->State(), O::InProgress);
        const int first = KillAttackers();
        Until(Incoming::kWaveEvery + 1.5);
        const int later = KillAttackers();
        EXPECT_EQ(first + later, r.at < Incoming::kWaveEvery ? 3 : 6) << "no wave after the loss";
        EXPECT_EQ(Dock()->State(), O::Hidden);
        EXPECT_EQ(Said("won"), 0);
        ASSERT_TRUE(WaitForScene(Config::menuScene, 72 * 10));
    }
}

}  // namespace
