// Campaign mission 14 on the game's own asteroid field: the arrival (sensor off, shield gone,
// the Valiant on its path, the turrets woken), the Valiant's path, turn and beam to the base's
// end with the waves and launches on their clock, the fighters' line at the eleventh, the lines
// said once, the Valiant's loss, the base's fall without a beam to fire, and the launch stage's
// Valiant warping off.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ai/AI_Target.h"
#include "ai/AiStageReports.h"
#include "ai/EnemyBase.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_TurnTo.h"
#include "flight/Enemy.h"
#include "flight/SpeedEffectController.h"
#include "flight/damage/Health.h"
#include "flight/damage/IonShield.h"
#include "flight/drives/Engine.h"
#include "flight/weapons/ChargingEffect.h"
#include "flight/weapons/Weapon.h"
#include "platform/render/ParticleSystem.h"
#include "missions/campaign/FinalAssault.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/sensors/PlayerSeesMe.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

constexpr int kLaunch = 1, kField = 3;

class FinalAssaultTest : public test::CampaignStageTest {
protected:
    FinalAssaultTest() : CampaignStageTest(14) {
        plat::Random::InitState(14);
        plat::AnalyticsSink::StartRecording();
    }
    ~FinalAssaultTest() override { plat::AnalyticsSink::StopRecording(); }

    bool LoadField() {
        if (!LoadStage(kField, FinalAssault::kField)) return false;
        arrived = plat::Time::time;
        ChatterManager* c = ChatterManager::instance.get().get();
        if (!c) return false;
        said.clear();
        listening = c->onChatterPlay.Add([this](Chatter* l) { said.push_back(l->key); });
        return true;
    }
    MissionStage* Field() const { return m->stages.at(kField).get(); }
    Objective* Protect() const { return Field()->objectives.at(0).get(); }
    Objective* KillFighters() const { return Field()->objectives.at(1).get(); }
    Objective* WarpHome() const { return Field()->objectives.at(2).get(); }
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy()) {
                const Health* h = e->GetComponent<Health>();
                if (!h || h->isAlive()) out.push_back(e.get());
            }
        return out;
    }
    static std::vector<Enemy*> Fighters() {
        std::vector<Enemy*> out;
        for (EnemyType t : {EnemyType::Light, EnemyType::Heavy, EnemyType::Quick})
            for (Enemy* e : Live(t)) out.push_back(e);
        return out;
    }
    static Enemy* Valiant() {
        std::vector<Enemy*> v = Live(EnemyType::Valiant);
        return v.size() == 1 ? v[0] : nullptr;
    }
    static Health* BaseHealth() {
        EnemyBase* b = EnemyBase::instance.get();
        return b ? b->GetComponent<Health>() : nullptr;
    }
    static void Kill(Enemy* e, Team by = Team::Player) { e->GetComponent<Health>()->OnDamage(1000000, by, 0); }
    // How often `key` was asked for since the field loaded: played, playing or waiting.
    int Said(const std::string& key) const {
        int n = 0;
        for (const std::string& k : said) n += k == key;
        if (ChatterManager* c = ChatterManager::instance.get().get())
            for (const auto& [due, line] : c->queuedChatters) n += line->key == key;
        return n;
    }
    double Since() const { return plat::Time::time - arrived; }
    // On in tenths of a second (nothing here is flown by hand) until `done` or `seconds` pass;
    // `each` runs after every step.
    bool StepUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (float t = 0; t < seconds; t += 0.1f) {
            if (done()) return true;
            Seconds(0.1f, 0.1f);
            if (each) each();
        }
        return done();
    }

    double arrived = 0;
    std::vector<std::string> said;
    plat::Subscription listening;
    // A step's watch: every fighter the stage sends shot down by the player as it shows, but the
    // last `spare`; counted in `spawned` and `downed`, and each wave's time noted in `waves`.
    std::function<void()> ShootDownFighters(int spare = 0) {
        return [this, spare] {
            std::vector<Enemy*> now = Fighters();
            if (int(now.size()) + downed > spawned) {
                if (spawned < 2 * FinalAssault::kWaves && now.size() >= 2) waves.push_back(Since());
                spawned = downed + int(now.size());
            }
            for (Enemy* f : now)
                if (downed < FinalAssault::kFighters - spare) {
                    Kill(f);
                    ++downed;
                }
        };
    }
    static bool BaseGone() { return !BaseHealth() || !BaseHealth()->isAlive(); }
    static Weapon* Beam(Enemy* v) {
        for (Weapon* w : v->gameObject()->GetComponentsInChildren<Weapon>(true))
            if (w->weaponName == FinalAssault::kBeamName) return w;
        return nullptr;
    }
    static float OffBase(const Enemy* v) {
        const EnemyBase* b = EnemyBase::instance.get();
        return b ? plat::Vector3::Angle(v->transform()->forward(), b->transform()->position() - v->transform()->position())
                 : 180;
    }

    int spawned = 0, downed = 0;
    std::vector<double> waves;
};

// The whole assault on its own clock, the Valiant flying the scene's path: it turns to the base
// at the end and stops facing it; the waves come 45 s in and then 5 s apart once it is in
// position; the hangar's gunships follow; the beam charges 20 s, the base's hull is switched on,
// the beam fires 9 s later with the Valiant's own hull switched off, and the base falls 4.5 s
// after. Every fighter shot down as it shows: the eleventh pays the bonus and "patrols" follows
// "won"; the protection complete and the way home open.
TEST_F(FinalAssaultTest, TheValiantFliesToTheBaseChargesAndTheBeamDestroysIt) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    // The arrival: the base's sensor off, its shield gone, the turrets awake and on their own.
    EXPECT_EQ(plat::FindObjectOfType<PlayerSeesMe>(), nullptr);
    EXPECT_EQ(plat::FindObjectOfType<IonShield>(true), nullptr);
    EXPECT_EQ(plat::FindObjectOfType<SpeedEffectController>(true), nullptr) << "the speed streaks stay on";
    const std::vector<Enemy*> turrets = Live(EnemyType::Turret);
    EXPECT_EQ(turrets.size(), 4u);
    for (Enemy* t : turrets) EXPECT_EQ(t->transform()->parent(), nullptr) << t->gameObject()->name();
    Enemy* valiant = Valiant();
    ASSERT_NE(valiant, nullptr);
    EXPECT_TRUE(valiant->GetComponent<AI_FollowPath>()->enabled());
    EXPECT_NE(valiant->GetComponent<AI_FollowPath>()->path.get(), nullptr);
    ASSERT_NE(BaseHealth(), nullptr);
    EXPECT_FALSE(BaseHealth()->enabled());
    EXPECT_TRUE(Queued("start"));
    ChargingEffect* charge = valiant->GetComponentInChildren<ChargingEffect>(true);
    ASSERT_NE(charge, nullptr);
    Weapon* beam = Beam(valiant);
    ASSERT_NE(beam, nullptr);

    double inPosition = -1, facing = -1, charging = -1, hullOn = -1, fired = -1;
    bool glowing = false;
    std::function<void()> shoot = ShootDownFighters();
    auto watch = [&] {
        shoot();
        if (inPosition < 0 && Said("turning")) inPosition = Since();
        if (facing < 0 && valiant->GetComponent<Engine>()->State() == EngineState::Offline) facing = Since();
        if (charging < 0 && Said("charging")) charging = Since();
        if (charging > 0 && fired < 0) glowing = glowing || (charge->visual && charge->visual->isPlaying());
        if (hullOn < 0 && BaseHealth() && BaseHealth()->enabled()) hullOn = Since();
        if (fired < 0 && beam->lastFireTime > 0) fired = Since();
    };
    ASSERT_TRUE(StepUntil(&BaseGone, 200, watch));
    std::printf("[ assault  ] in position %.1f, facing %.1f, waves %.1f %.1f %.1f, charging %.1f, hull on %.1f, "
                "fired %.1f, base down %.1f s after arrival\n",
                inPosition, facing, waves.size() > 0 ? waves[0] : -1, waves.size() > 1 ? waves[1] : -1,
                waves.size() > 2 ? waves[2] : -1, charging, hullOn, fired, Since());
    ASSERT_GT(inPosition, 0);
    EXPECT_LT(inPosition, FinalAssault::kFirstWaveAt) << "the path takes under 45 s";
    EXPECT_GT(facing, inPosition);
    EXPECT_LT(facing - inPosition, 15) << "a brisk turn";
    EXPECT_TRUE(valiant->GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_LT(OffBase(valiant), 0.1f);
    // In position before the first wave: the other two follow 5 s apart.
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_NEAR(waves[0], 45, 0.3);
    EXPECT_NEAR(waves[1] - waves[0], 5, 0.3);
    EXPECT_NEAR(waves[2] - waves[1], 5, 0.3);
    // The launches start once the waves are out; the beam charges meanwhile.
    EXPECT_NEAR(charging, waves[2] + 5, 0.6);
    EXPECT_TRUE(glowing);
    EXPECT_NEAR(hullOn - charging, 20, 0.3);
    EXPECT_NEAR(fired - hullOn, 9, 0.3);
    EXPECT_NEAR(Since() - fired, 4.5, 0.3);
    EXPECT_EQ(spawned, FinalAssault::kFighters) << "six from the waves, five from the hangar";
    EXPECT_EQ(downed, FinalAssault::kFighters);
    Frames(2);
    EXPECT_EQ(KillFighters()->State(), O::Complete);
    EXPECT_EQ(m->scores, (Scores{{FinalAssault::kFightersLine, 100}}));
    EXPECT_EQ(Protect()->State(), O::Complete);
    EXPECT_EQ(WarpHome()->State(), O::InProgress);
    EXPECT_TRUE(Queued("won"));
    EXPECT_TRUE(Queued("patrols"));
    EXPECT_EQ(Said("remainingfighters"), 0);
    // The Valiant cannot be lost once the beam has fired.
    EXPECT_FALSE(valiant->GetComponent<Health>()->enabled());
    Kill(valiant, Team::Enemy);
    Frames(2);
    EXPECT_EQ(Valiant(), valiant);
    EXPECT_EQ(Failures(FinalAssault::kFailure), 0);
    for (const auto& line : log.lines()) EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

// The Valiant put in position and facing the base by hand at once, with its beam taken off: the
// turn toward the base and the stop facing it, and the base still falls on the clock, fighters
// left alive ("remainingfighters", the bonus not paid).
TEST_F(FinalAssaultTest, WithoutABeamTheBaseStillFallsOnTheClock) {
    ASSERT_TRUE(LoadField());
    Enemy* valiant = Valiant();
    ASSERT_NE(valiant, nullptr);
    while (Weapon* w = Beam(valiant)) plat::DestroyImmediate(w->gameObject());
    AiStageReports::PathComplete(valiant->GetComponent<AI_FollowPath>());
    AI_TurnTo* turn = valiant->GetComponent<AI_TurnTo>();
    EXPECT_TRUE(turn->enabled());
    EXPECT_EQ(turn->Target(), EnemyBase::instance.get()->gameObject());
    EXPECT_TRUE(Queued("turning"));
    AiStageReports::TurnComplete(turn);
    EXPECT_EQ(valiant->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_LT(OffBase(valiant), 0.1f);

    ASSERT_TRUE(StepUntil(&BaseGone, 120, ShootDownFighters(1)));
    // Waves at 45, 50, 55, charging at 60: the base falls 33.5 s on.
    EXPECT_NEAR(Since(), 93.5, 0.5);
    Frames(2);
    EXPECT_EQ(Protect()->State(), O::Complete);
    EXPECT_EQ(KillFighters()->State(), O::InProgress) << "one fighter still out there";
    EXPECT_TRUE(m->scores.empty());
    EXPECT_TRUE(Queued("remainingfighters"));
    EXPECT_EQ(Said("patrols"), 0);
    EXPECT_EQ(WarpHome()->State(), O::InProgress);
}

// The Valiant lost before the beam: the protection failed, the mission failed once with the
// reason, and its routines stopped (no wave comes after).
TEST_F(FinalAssaultTest, LosingTheValiantFailsTheMission) {
    ASSERT_TRUE(LoadField());
    plat::AnalyticsSink::ClearRecorded();
    Seconds(2, 0.1f);
    Kill(Valiant(), Team::Enemy);
    Frames(2);
    EXPECT_EQ(Protect()->State(), O::Failed);
    EXPECT_EQ(Failures(FinalAssault::kFailure), 1);
    EXPECT_EQ(WarpHome()->State(), O::Pending);
}

// The player's fire on the Valiant: "damageValiant" once however often; an enemy's hits say
// nothing. Below half its hull "valiant50pc", once. And a Valiant whose Health is taken away
// leaves the watch with nothing to read, and no fault.
TEST_F(FinalAssaultTest, FriendlyFireAndTheHalfHullWarningAreSaidOnce) {
    ASSERT_TRUE(LoadField());
    Enemy* valiant = Valiant();
    ASSERT_NE(valiant, nullptr);
    Health* h = valiant->GetComponent<Health>();
    h->OnDamage(10, Team::Enemy, 0);
    Frames(2);
    EXPECT_EQ(Said("damageValiant"), 0);
    for (int i = 0; i < 3; ++i) {
        h->OnDamage(10, Team::Player, 0);
        Frames(2);
    }
    EXPECT_TRUE(Queued("damageValiant"));
    EXPECT_EQ(Said("damageValiant"), 1);
    Seconds(1.5f, 0.1f);
    EXPECT_EQ(Said("valiant50pc"), 0) << "still above half";
    h->OnDamage(h->fullHealth / 2, Team::Enemy, 0);
    Seconds(1.5f, 0.1f);
    EXPECT_TRUE(Queued("valiant50pc"));
    h->OnDamage(100, Team::Enemy, 0);
    Seconds(3, 0.1f);
    EXPECT_EQ(Said("valiant50pc"), 1);
    EXPECT_EQ(Said("damageValiant"), 1);

    plat::DestroyImmediate(h);
    Seconds(3, 0.1f);
    EXPECT_EQ(Valiant(), valiant);
}

// The launch stage: the Valiant leaves its berth for the field and warps away 10 s in, which is
// not its death.
TEST_F(FinalAssaultTest, AtTheLaunchTheValiantLeavesForTheFieldAndWarpsAway) {
    plat::AnalyticsSink::ClearRecorded();
    ASSERT_TRUE(LoadStage(kLaunch, "Base"));
    const double started = plat::Time::time;
    Enemy* valiant = Valiant();
    ASSERT_NE(valiant, nullptr);
    EXPECT_EQ(valiant->GetComponent<AI_Target>()->Target(), plat::GameObject::Find(FinalAssault::kToField));
    Seconds(float(started + 9.5 - plat::Time::time), 0.1f);
    EXPECT_EQ(Valiant(), valiant) << "still under way";
    Seconds(5, 0.1f);
    EXPECT_EQ(Valiant(), nullptr) << "warped away";
    EXPECT_EQ(Failures(FinalAssault::kFailure), 0);
}

}  // namespace
