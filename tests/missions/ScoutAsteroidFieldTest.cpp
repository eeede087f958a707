// Campaign mission 4 on the game's own field scene: the scan in order with the lurking fighter
// and who is credited with it, the base found by sight before the scan is done (once, however
// often the sensor reports), and the base found by straying into a trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/EnemyBase.h"
#include "ai/EnemySpawner.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/damage/IonShield.h"
#include "flight/radarTracked.h"
#include "flight/scenery/AsteroidField.h"
#include "missions/campaign/ScoutAsteroidField.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "flight/LocationTrigger.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class ScoutAsteroidFieldTest : public test::CampaignStageTest {
protected:
    ScoutAsteroidFieldTest() : CampaignStageTest(4) {}
    // The field stage, loaded as the flow loads it: from the warp before it.
    bool LoadField() { return LoadStage(3, ScoutAsteroidField::kField); }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }
    Objective* Scout(int n) const { return Obj(n - 1); }
    Objective* WarpHome() const { return Obj(3); }
    static plat::GameObject* Base() {
        EnemyBase* b = EnemyBase::instance.get();
        return b ? b->gameObject() : nullptr;
    }
    static bool BaseOnRadar() {
        for (radarTracked* r : Base()->GetComponentsInChildren<radarTracked>(true))
            if (!r->VisibleOnRadar()) return false;
        return true;
    }
    static bool ShieldUp() {
        IonShield* s = Base()->GetComponentInChildren<IonShield>(true);
        return s && s->shield && s->shield->activeSelf();
    }
    // The ship put down at a nav point, as if flown there; a few frames for it to register.
    void Reach(int id) {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        plat::Vector3 at = plat::GameObject::Find("Nav Point " + std::to_string(id))->transform()->position();
        ship->transform()->set_position(at);
        if (auto* body = ship->GetComponent<plat::Rigidbody>()) body->set_position(at);
        Frames(3);
    }
    static std::vector<Enemy*> Ships(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team == Team::Enemy && e->gameObject()->activeInHierarchy())
                out.push_back(e.get());
        return out;
    }
};

// The field comes from its seed, the base is hidden on arrival, and the scan in order opens each
// point from the one before, wakes the lurking fighter at the second and opens the way home at the
// third with its 50. The lurking fighter's 50 and its line are the player's only.
TEST_F(ScoutAsteroidFieldTest, TheScanInOrderWakesTheLurkerAndOpensTheWayHome) {
    ASSERT_NE(m, nullptr);
    struct Row {
        Team by;
        O state;
        bool line;
        Scores scores;
    };
    const Row rows[] = {
        {Team::Player, O::Complete, true,
         {{"Destroyed the lurking fighter", 50}, {"Completed the scan while under fire", 50}}},
        {Team::Enemy, O::Failed, false, {{"Completed the scan while under fire", 50}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.by));
        ASSERT_TRUE(LoadField());
        AsteroidField* field = plat::FindObjectOfType<AsteroidField>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(int(field->transform()->children().size()), field->count);
        ASSERT_NE(Base(), nullptr);
        EXPECT_FALSE(Base()->activeSelf()) << "hidden until found";
        EXPECT_TRUE(Queued("IntoField"));
        EXPECT_EQ(Scout(1)->State(), O::InProgress);
        EXPECT_EQ(Scout(2)->State(), O::Pending);
        EXPECT_EQ(WarpHome()->State(), O::Pending);

        Reach(2);
        EXPECT_EQ(Scout(2)->State(), O::Pending) << "not reachable before the first";
        Reach(1);
        EXPECT_EQ(Scout(1)->State(), O::Complete);
        EXPECT_EQ(Scout(2)->State(), O::InProgress);
        EXPECT_TRUE(Queued("Continue"));
        EXPECT_TRUE(Ships(EnemyType::Light).empty());

        Reach(2);
        EXPECT_EQ(Scout(3)->State(), O::InProgress);
        ASSERT_EQ(Ships(EnemyType::Light).size(), 1u);
        Enemy* lurker = Ships(EnemyType::Light)[0];
        EXPECT_EQ(lurker->id, 1);
        ASSERT_EQ(m->stages.at(3)->objectives.size(), 5u);
        Objective* kill = Obj(4);
        EXPECT_FALSE(kill->primary);
        EXPECT_EQ(kill->State(), O::InProgress);
        EXPECT_TRUE(Queued("FighterSpotted"));

        lurker->GetComponent<Health>()->OnDamage(10000, r.by, 0);
        Frames(2);
        EXPECT_EQ(kill->State(), r.state);
        EXPECT_EQ(Queued("FighterKilled"), r.line);

        Reach(3);
        EXPECT_EQ(Scout(3)->State(), O::Complete);
        EXPECT_EQ(WarpHome()->State(), O::InProgress);
        EXPECT_EQ(m->scores, r.scores);
        EXPECT_FALSE(Base()->activeSelf()) << "a scan that keeps to the points never finds the base";
        // The blip home points along "WarpDestination".
        WarpRadarBlip* blip = plat::FindObjectOfType<WarpRadarBlip>();
        ASSERT_NE(blip, nullptr);
        const plat::Vector3 ship = PlayerSingleton::player.get()->transform()->position();
        const plat::Vector3 home = plat::GameObject::Find("WarpDestination")->transform()->position();
        Frames(2);
        EXPECT_GT(plat::Vector3::Dot((blip->transform()->position() - ship).normalized(), (home - ship).normalized()),
                  0.999f);
    }
}

// Seen after the first point: the scan under way fails, the third point stays pending and no
// fighter lurks at the second. The base shows on the radar, the shield rises at 8 s and the
// hangar launches three quick fighters; a sensor reporting again changes none of that, and of
// the quick fighters only the first the player downs scores.
TEST_F(ScoutAsteroidFieldTest, SeeingTheBaseMidScanFailsTheScanAndScoresOneQuickKillOnce) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    Reach(1);
    const double seen = plat::Time::time;
    GameEvents::Get().playerSees.Raise(1);
    Frames(1);
    GameEvents::Get().playerSees.Raise(1);
    EXPECT_EQ(Scout(1)->State(), O::Complete);
    EXPECT_EQ(Scout(2)->State(), O::Failed);
    EXPECT_EQ(Scout(3)->State(), O::Pending);
    EXPECT_EQ(WarpHome()->State(), O::InProgress);
    ASSERT_TRUE(Base()->activeSelf());
    EXPECT_TRUE(BaseOnRadar());
    EXPECT_FALSE(ShieldUp());
    EXPECT_TRUE(Queued("BaseSpotted"));

    Reach(2);
    EXPECT_EQ(m->stages.at(3)->objectives.size(), 4u) << "no lurking fighter";
    EXPECT_TRUE(Ships(EnemyType::Light).empty());

    Seconds(float(seen + 7.8 - plat::Time::time));
    EXPECT_FALSE(ShieldUp());
    Seconds(0.4f);
    EXPECT_TRUE(ShieldUp());
    Seconds(float(seen + 45 - plat::Time::time));
    std::vector<Enemy*> quick = Ships(EnemyType::Quick);
    EXPECT_EQ(quick.size(), 3u) << "three launches, however often the base was seen";
    ASSERT_GE(quick.size(), 3u);
    quick[0]->GetComponent<Health>()->OnDamage(10000, Team::Enemy, 0);
    quick[1]->GetComponent<Health>()->OnDamage(10000, Team::Player, 0);
    quick[2]->GetComponent<Health>()->OnDamage(10000, Team::Player, 0);
    Frames(2);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed one of the pursuing fighters", 100}}));
}

// Straying near the base shows it without a word: there, off the radar, its shield down, and
// the trigger gone; the scan goes on.
TEST_F(ScoutAsteroidFieldTest, ATriggerRevealsTheBaseSilently) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    std::vector<LocationTrigger*> triggers = plat::FindObjectsOfType<LocationTrigger>();
    ASSERT_EQ(triggers.size(), 2u);
    // Just inside the western trigger on the side away from the base, out of the sensor's reach.
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    const plat::Vector3 at{80, 0, 760};
    ASSERT_LT((at - plat::GameObject::Find("Base Approach West")->transform()->position()).magnitude(), 700);
    ship->transform()->set_position(at);
    if (auto* body = ship->GetComponent<plat::Rigidbody>()) body->set_position(at);
    Frames(3);
    ASSERT_TRUE(Base()->activeSelf());
    EXPECT_FALSE(ShieldUp());
    for (radarTracked* r : Base()->GetComponentsInChildren<radarTracked>(true)) EXPECT_FALSE(r->VisibleOnRadar());
    ASSERT_EQ(plat::FindObjectsOfType<LocationTrigger>().size(), 1u);
    EXPECT_EQ(plat::FindObjectsOfType<LocationTrigger>()[0]->gameObject()->name(), "Base Approach East");
    EXPECT_FALSE(Queued("BaseSpotted"));
    EXPECT_EQ(Scout(1)->State(), O::InProgress);
    EXPECT_EQ(WarpHome()->State(), O::Pending);
}

}  // namespace
