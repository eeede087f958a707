// Campaign mission 10 on the game's own field scene: the wave draw against the difficulty, the
// waves and the hangar's six gunships (once, however often the sensor reports) adding up to the
// twelve fighters of the bonus, and how the shield generator's fall and the torpedoes running out
// decide the mission: a torpedo through the shield, a miss, a refill, an enemy's launcher running
// dry and a kill by other means.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/damage/IonShield.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "missions/briefing/BriefingImage.h"
#include "missions/campaign/ShieldBreaker.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/Templates.h"
#include <filesystem>
#include "platform/math/Rng.h"
#include "platform/physics/Rigidbody.h"
#include "platform/analytics/AnalyticsSink.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class ShieldBreakerTest : public test::CampaignStageTest {
protected:
    ShieldBreakerTest() : CampaignStageTest(10) {}
    // The field stage, loaded as the flow loads it: from the warp before it.
    bool LoadField() { return LoadStage(3, ShieldBreaker::kField); }
    Objective* KillShield() const { return m->stages.at(3)->objectives.at(0).get(); }
    Objective* KillAll() const { return m->stages.at(3)->objectives.at(1).get(); }
    Objective* WarpHome() const { return m->stages.at(3)->objectives.at(2).get(); }
    static plat::GameObject* Ship() { return PlayerSingleton::player.get().get(); }
    static plat::GameObject* Generator() { return plat::GameObject::Find("Enemy Base/Shield Generator"); }
    static Weapon* Launcher() {
        WeaponSystem* ws = Ship()->GetComponentInChildren<WeaponSystem>(true);
        return ws ? ws->instantiatedSecondaryWeapon.get() : nullptr;
    }
    static std::vector<Enemy*> Fighters(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team == Team::Enemy && e->gameObject()->activeInHierarchy())
                out.push_back(e.get());
        return out;
    }
    // The ship parked `range` out from the generator on the side away from the base, level with
    // it, nose on it; the fighters' shots cannot end the test.
    void ParkFacingTheGenerator(float range) {
        const plat::Vector3 g = Generator()->transform()->position();
        const plat::Vector3 at = g + plat::Vector3{-range, 0, 0};
        plat::Transform* t = Ship()->transform();
        t->set_position(at);
        t->set_forward(g - at);
        if (auto* body = Ship()->GetComponent<plat::Rigidbody>()) {
            body->set_position(at);
            body->set_rotation(t->rotation());
            body->set_velocity({});
        }
    }
    // Whether radio line `key` is queued or playing, now.
    static bool QueuedNow(const std::string& key) {
        ChatterManager* c = ChatterManager::instance.get().get();
        if (!c) return false;
        for (const auto& [due, line] : c->queuedChatters)
            if (line->key == key) return true;
        return c->currentChatter && c->currentChatter->key == key;
    }
};

// The draw from 0 to 3 - delta includes its upper end: over many draws Quick comes up at 1/6,
// 1/5, 1/4, 1/3 and 1/2 from Easiest to Hardest (an exclusive bound would give 1/5 ... 1/1).
TEST_F(ShieldBreakerTest, AWaveIsQuickAtTheDifficultysOdds) {
    const struct {
        int delta;
        double quick;
    } rows[] = {{-2, 1.0 / 6}, {-1, 1.0 / 5}, {0, 1.0 / 4}, {1, 1.0 / 3}, {2, 1.0 / 2}};
    for (const auto& r : rows) {
        plat::Rng rng(1234);
        int quick = 0;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) quick += ShieldBreaker::WaveType(rng, r.delta) == EnemyType::Quick;
        EXPECT_NEAR(double(quick) / draws, r.quick, 0.015) << "delta " << r.delta;
    }
}

// The mission record, the briefing's pictures (shipped) and the forced weapons as fitted on
// arrival: plasma blasters and the ion torpedo launcher. The base stands shielded, its generator
// on the radar.
TEST_F(ShieldBreakerTest, ArrivesArmedWithTorpedoesAtTheShieldedBase) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->title, ShieldBreaker::kTitle);
    m->ResetMission(false);
    ASSERT_EQ(m->stages.size(), 6u);
    int pictures = 0;
    for (const auto& slide : m->stages.at(0)->briefingSlides) {
        auto* image = dynamic_cast<BriefingImage*>(slide.get());
        if (!image) continue;
        ++pictures;
        EXPECT_TRUE(std::filesystem::exists(plat::Content::Dir() + "/resources/Briefing/Images/" + image->resourceName + ".png"))
            << image->resourceName;
        if (image->resourceName == "Enemy base with shield") {
            ASSERT_TRUE(image->highlight.has_value());
            EXPECT_FLOAT_EQ(image->highlight->x, -0.26f);
            EXPECT_FLOAT_EQ(image->highlight->z, 1.5f);
        }
    }
    EXPECT_EQ(pictures, 2);

    ASSERT_TRUE(LoadField());
    WeaponSystem* ws = Ship()->GetComponentInChildren<WeaponSystem>(true);
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(ws->instantiatedPrimaryWeapon.get(), nullptr);
    EXPECT_EQ(ws->instantiatedPrimaryWeapon->type, Weapon::Type::PlasmaBlaster);
    ASSERT_NE(Launcher(), nullptr);
    EXPECT_EQ(Launcher()->type, Weapon::Type::IonTorpedo);
    EXPECT_GT(Launcher()->ammo, 0);
    ASSERT_NE(Generator(), nullptr);
    Enemy* gen = Generator()->GetComponent<Enemy>();
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->enemyType, EnemyType::IonShield);
    IonShield* shield = EnemyBase::instance.get()->GetComponentInChildren<IonShield>(true);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->shield && shield->shield->activeInHierarchy());
    EXPECT_EQ(KillShield()->State(), O::InProgress);
    EXPECT_EQ(KillAll()->State(), O::InProgress);
    EXPECT_EQ(WarpHome()->State(), O::Pending);
    for (const auto& line : log.lines()) EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

// "incoming" at 20 s; waves of two at 30, 90 and 150 s and none after; the sensor reporting
// three times gives six gunships from the hangar, not eighteen. Each fighter is shot down as it
// comes, by one side or the other: the twelfth death, and no earlier one, completes the bonus and
// scores its 100 once.
TEST_F(ShieldBreakerTest, ThreeWavesAndSixLaunchesMakeTheTwelveFightersOfTheBonus) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    std::map<EnemyType, int> came;
    int downed = 0;
    const double arrived = plat::Time::time;
    // Stepped at 20 frames a second: the script's clock is all that is looked at, and nothing
    // flies for long.
    auto at = [&](double t) {
        while (plat::Time::time < arrived + t) {
            Seconds(std::min(1.0f, float(arrived + t - plat::Time::time)), 1.0f / 20);
            for (EnemyType type : {EnemyType::Light, EnemyType::Quick, EnemyType::Heavy}) {
                for (Enemy* e : Fighters(type)) {
                    Health* h = e->GetComponent<Health>();
                    if (!h->isAlive()) continue;
                    ++came[type];
                    h->OnDamage(100000, ++downed % 2 ? Team::Player : Team::Enemy, 0);
                    EXPECT_EQ(KillAll()->State(), downed == ShieldBreaker::kFighters ? O::Complete : O::InProgress)
                        << downed << " down";
                }
            }
        }
    };
    auto waves = [&] { return came[EnemyType::Light] + came[EnemyType::Quick]; };
    at(19.5);
    EXPECT_FALSE(QueuedNow("incoming"));
    at(20.5);
    EXPECT_TRUE(QueuedNow("incoming"));
    for (int i = 0; i < 3; ++i) {
        GameEvents::Get().playerSees.Raise(1);
        Frames(1);
    }
    EXPECT_TRUE(QueuedNow("launching"));
    at(29.5);
    EXPECT_EQ(waves(), 0);
    at(31);
    EXPECT_EQ(waves(), 2);
    at(89);
    EXPECT_EQ(waves(), 2);
    EXPECT_EQ(came[EnemyType::Heavy], 6) << "six launches, however often the base saw the ship";
    at(91);
    EXPECT_EQ(waves(), 4);
    at(152);
    EXPECT_EQ(waves(), 6);
    at(215);
    EXPECT_EQ(waves(), 6) << "three waves only";
    EXPECT_EQ(came[EnemyType::Heavy], 6);
    EXPECT_EQ(downed, 12);
    EXPECT_EQ(KillAll()->State(), O::Complete);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed all enemy fighters", 100}}));
    EXPECT_EQ(KillShield()->State(), O::InProgress);
}

// What the player's launcher running dry leads to, 10 s on. A torpedo through the shield that
// brings the generator down in flight, or the generator destroyed some other way, keeps the
// mission going and opens the warp home; a miss fails it at 10 s; torpedoes refilled meanwhile,
// or an enemy's launcher running dry, do not.
TEST_F(ShieldBreakerTest, TheLastTorpedoDecidesTheMissionTenSecondsOn) {
    ASSERT_NE(m, nullptr);
    enum class Shot { Through, Miss, MissRefilled, EnemyLauncher, GunsKill };
    const struct {
        Shot shot;
        const char* name;
        bool fails;
    } rows[] = {{Shot::Through, "the torpedo brings the generator down", false},
                {Shot::MissRefilled, "a miss, then a refill", false},
                {Shot::EnemyLauncher, "an enemy's launcher runs dry", false},
                {Shot::GunsKill, "the generator downed by other means", false},
                {Shot::Miss, "the last torpedo misses", true}};  // last: the failure ends the run
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(LoadField());
        plat::AnalyticsSink::ClearRecorded();
        Weapon* launcher = Launcher();
        ASSERT_NE(launcher, nullptr);
        Health* generator = Generator()->GetComponent<Health>();
        std::vector<std::string> heard;
        plat::Subscription listening = ChatterManager::instance.get()->onChatterPlay.Add(
            [&heard](Chatter* line) { heard.push_back(line->key); });
        // Held by reference: destroyed with the generator.
        const plat::Ref<plat::GameObject> bubble = EnemyBase::instance.get()->GetComponentInChildren<IonShield>(true)->shield;
        ParkFacingTheGenerator(600);
        Frames(2);
        if (r.shot == Shot::Miss || r.shot == Shot::MissRefilled) {
            // Turned away from the base: the torpedo flies off into empty space.
            Ship()->transform()->set_forward({0, 1, 0});
            Frames(1);
        }
        double emptied = plat::Time::time;
        if (r.shot == Shot::EnemyLauncher) {
            // An enemy gunship's ion torpedo launcher fires its last.
            plat::GameObject* gun = plat::Instantiate("TorpedoLauncher");
            Weapon* w = gun->GetComponent<Weapon>();
            w->team = Team::Enemy;
            w->ammo = 1;
            GameEvents::Get().outOfAmmo.Raise(w);
        } else if (r.shot == Shot::GunsKill) {
            generator->OnDamage(1000, Team::Player, 0);
        } else {
            launcher->ammo = 1;
            Frames(1);  // ready again with a round in it
            emptied = plat::Time::time;
            launcher->Fire(false);
            EXPECT_EQ(launcher->ammo, 0);
        }
        if (r.shot == Shot::MissRefilled) {
            Seconds(3);
            launcher->AddOneMissile();
        }
        Seconds(float(emptied + 9.8 - plat::Time::time));
        EXPECT_EQ(Failures(""), 0);
        Seconds(0.4f);
        EXPECT_EQ(Failures(ShieldBreaker::kFailure), r.fails ? 1 : 0);
        EXPECT_EQ(Failures(""), r.fails ? 1 : 0);
        const bool down = r.shot == Shot::Through || r.shot == Shot::GunsKill;
        EXPECT_EQ(KillShield()->State(), down ? O::Complete : O::InProgress);
        EXPECT_EQ(WarpHome()->State(), down ? O::InProgress : O::Pending);
        EXPECT_EQ(Generator() == nullptr, down);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "return"), down ? 1 : 0);
        EXPECT_EQ(!bubble.get() || !bubble->activeInHierarchy(), down) << "the shield falls with its generator";
        if (down) {
            // The blip keeps the direction it was given; the ship has drifted on a little since.
            WarpRadarBlip* blip = plat::FindObjectOfType<WarpRadarBlip>();
            ASSERT_NE(blip, nullptr);
            const plat::Vector3 ship = Ship()->transform()->position();
            const plat::Vector3 home = plat::GameObject::Find(ShieldBreaker::kWarpHome)->transform()->position();
            EXPECT_GT(plat::Vector3::Dot((blip->transform()->position() - ship).normalized(), (home - ship).normalized()),
                      0.99f);
        }
    }
}

}  // namespace
