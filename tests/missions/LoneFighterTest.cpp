// Campaign mission 3 on the game's own scenes: the wreck's warp on hidden until the scan line
// has been read out, and the deep-space fight counting every death to exactly three, afresh at
// every start of the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/MissionStage.h"
#include "missions/campaign/LoneFighter.h"
#include "missions/chatter/Chatter.h"
#include "platform/engine/Random.h"
#include "support/MissionTestSupport.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class LoneFighterTest : public test::MissionsTest {
protected:
    LoneFighterTest() {
        plat::Random::InitState(3);
        for (const auto& each : registry().missions)
            if (each->campaignNum == 3) m = each.get();
    }
    // Stage `id` loaded as the flow loads it, from the stage before.
    bool LoadStage(int id) {
        registry().currentMission = m;
        m->ResetMission(false);
        m->stageID = id - 1;
        registry().NextStage();
        if (!WaitForScene(m->stages.at(id)->sceneName, 400)) return false;
        Frames(2);
        return m->stageID == id;
    }
    static std::vector<Enemy*> Fighters() {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->team == Team::Enemy && e->gameObject()->activeInHierarchy()) out.push_back(e.get());
        return out;
    }

    Mission* m = nullptr;
};

TEST_F(LoneFighterTest, AtTheWreckNothingIsListedUntilTheScanLineHasBeenReadOut) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(3));
    const double arrived = plat::Time::time;
    MissionStage* wreck = m->stages.at(3).get();
    std::vector<std::string> finished;
    wreck->onChatterFinished.AddPermanent([&](Chatter* c) { finished.push_back(c->key); });
    Objective* onward = wreck->objectives.at(0).get();
    // "freighter" at 6 s, "scanners" at 16 s: until that line ends, nothing to show or steer by.
    for (int i = 0; i < 72 * 40 && onward->State() == O::Hidden; ++i) {
        EXPECT_EQ(Objective::AllToString(true), "");
        NextFrame();
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"freighter", "scanners"}));
    EXPECT_EQ(onward->State(), O::InProgress);
    EXPECT_GT(plat::Time::time - arrived, 16);
    EXPECT_NE(Objective::AllToString(true).find("Warp to next location"), std::string::npos);
}

// Every death counts, whoever it was and whoever did it; only the third finishes the fight.
TEST_F(LoneFighterTest, TheThirdDeathCompletesTheFightAndOpensTheWarpHomeAFourthChangesNothing) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(5));
    for (int i = 0; i < 10 && Fighters().size() < 3; ++i) NextFrame();
    std::vector<Enemy*> three = Fighters();
    ASSERT_EQ(three.size(), 3u);
    for (Enemy* e : three) EXPECT_EQ(e->enemyType, EnemyType::Light);
    MissionStage* fight = m->stages.at(5).get();
    Objective* killAll = fight->objectives.at(0).get();
    Objective* home = fight->objectives.at(1).get();
    const struct {
        Team by;
        O killAll, home;
        Scores scores;
    } rows[] = {{Team::Player, O::InProgress, O::Pending, {}},
                {Team::Friend, O::InProgress, O::Pending, {}},
                {Team::Enemy, O::Complete, O::InProgress, {{"Destroyed enemy fighters", 100}}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        three[i]->GetComponent<Health>()->OnDamage(10000, rows[i].by, 0);
        Frames(1);
        EXPECT_EQ(m->int_values[LoneFighter::kKills], int(i) + 1);
        EXPECT_EQ(killAll->State(), rows[i].killAll);
        EXPECT_EQ(home->State(), rows[i].home);
        EXPECT_EQ(m->scores, rows[i].scores);
    }
    fight->onEnemyKilled.Raise(nullptr, Team::Player);
    EXPECT_EQ(m->int_values[LoneFighter::kKills], 4);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy fighters", 100}}));
    EXPECT_EQ(killAll->State(), O::Complete);

    // A continuation into the fight starts the count again with three new fighters.
    ASSERT_TRUE(WaitForScene("Deep Space"));
    m->stageID = 5;
    ASSERT_NE(registry().ContinueMission(), nullptr);
    for (int i = 0; i < 400 && !(m->stageID == 5 && Fighters().size() == 3 && !registry().loadingScene()); ++i)
        NextFrame();
    EXPECT_EQ(m->int_values[LoneFighter::kKills], 0);
    EXPECT_EQ(Fighters().size(), 3u);
    EXPECT_EQ(m->stages.at(5)->objectives.at(0)->State(), O::InProgress);
}

}  // namespace
