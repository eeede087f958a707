// Campaign mission 5 on the game's own ice field: the harvester put on the scene's path clear of
// the seeded rocks, crystals lost to the player and to others, the fighters' score at the sixth,
// the hull warnings, the friendly-fire line, and the path's end, where the harvester warps home
// without that counting as its death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AI_Steering.h"
#include "ai/AiStageReports.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_Path.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/scenery/AsteroidField.h"
#include "missions/campaign/Harvesting.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/Random.h"
#include "support/CampaignStageTest.h"

using O = Objective::OState;

namespace {

constexpr int kField = 3;

class HarvestingTest : public test::CampaignStageTest {
protected:
    HarvestingTest() : CampaignStageTest(5) {
        plat::Random::InitState(5);
        plat::AnalyticsSink::StartRecording();
    }
    ~HarvestingTest() override { plat::AnalyticsSink::StopRecording(); }

    // The field loaded as the flow loads it, from the warp before; the kills the stage hears of
    // are counted from its start.
    bool LoadField() {
        return LoadStage(kField, Harvesting::kField,
                         [this] { Stage()->onEnemyKilled.AddPermanent([this](Enemy*, Team) { ++kills; }); });
    }
    MissionStage* Stage() const { return m->stages.at(kField).get(); }
    Objective* Warp() const { return Stage()->objectives.at(0).get(); }
    Objective* KillFighters() const { return Stage()->objectives.at(1).get(); }
    Objective* Protect() const { return Stage()->objectives.at(2).get(); }
    // The live entities of a type, the player's own ship aside.
    static std::vector<Enemy*> Live(EnemyType t) {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy())
                out.push_back(e.get());
        return out;
    }
    static Enemy* Harvester() {
        std::vector<Enemy*> h = Live(EnemyType::Harvester);
        return h.size() == 1 ? h[0] : nullptr;
    }
    static void Kill(Enemy* e, Team by) { e->GetComponent<Health>()->OnDamage(100000, by, 0); }
    // How often the radio line `key` was asked for since Listen: played or still waiting.
    int Said(const std::string& key) const {
        int n = 0;
        for (const std::string& k : played) n += k == key;
        if (ChatterManager* c = ChatterManager::instance.get().get())
            for (const auto& [due, line] : c->queuedChatters) n += line->key == key;
        return n;
    }
    // Once the chatter manager has loaded its sets, notes every line it plays.
    void Listen() {
        for (int i = 0; i < 5 * 72; ++i) {
            if (ChatterManager* c = ChatterManager::instance.get().get(); c && c->loaded) break;
            NextFrame();
        }
        ChatterManager* c = ChatterManager::instance.get().get();
        ASSERT_NE(c, nullptr);
        played.clear();
        seen = c->onChatterPlay.Add([this](Chatter* l) { played.push_back(l->key); });
    }
    // The path's end reported as the harvester's follower reports it.
    void EndThePath() {
        AI_FollowPath* f = Harvester()->GetComponent<AI_FollowPath>();
        f->percentCompleted = 1;
        AiStageReports::PathTravelled(f);
        AiStageReports::PathComplete(f);
    }

    int kills = 0;
    std::vector<std::string> played;
    plat::Subscription seen;
};

// The harvester comes in at its spawner and is put on the scene's path; the mining drones go
// without a kill; the crystals and the path keep clear of every rock of the seeded field, and the
// harvester turns its belly to the nearest crystal.
TEST_F(HarvestingTest, TheHarvesterFollowsTheScenePathClearOfTheRocksAndFacesTheNearestCrystal) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    ASSERT_NO_FATAL_FAILURE(Listen());
    Enemy* h = Harvester();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->team, Team::Friend);
    const plat::Vector3 spawner = plat::GameObject::Find(Harvesting::kHarvesterSpawner)->transform()->position();
    EXPECT_LT((h->transform()->position() - spawner).magnitude(), 40);
    EXPECT_EQ(Protect()->State(), O::InProgress);
    EXPECT_EQ(KillFighters()->State(), O::Hidden);
    EXPECT_EQ(Warp()->State(), O::Pending);

    Seconds(1.5f);
    EXPECT_TRUE(Live(EnemyType::MiningDrone).empty());
    EXPECT_EQ(kills, 0) << "the drones go without kill reports";
    AI_FollowPath* f = h->GetComponent<AI_FollowPath>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->enabled());
    AI_Path* path = plat::FindObjectOfType<AI_Path>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(f->path.get(), path);
    EXPECT_EQ(Said("mining"), 1);

    // Rocks from the field's own plan; every crystal and every point of the path's curve clear.
    AsteroidField* field = plat::FindObjectOfType<AsteroidField>();
    ASSERT_NE(field, nullptr);
    const plat::Vector3 centre = field->transform()->position();
    auto clearance = [&](plat::Vector3 p) {
        float best = 1e9f;
        for (const AsteroidField::Rock& r : field->Plan())
            best = std::min(best, (p - centre - r.position).magnitude() - r.size);
        return best;
    };
    const std::vector<plat::GameObject*> crystals = plat::GameObject::FindGameObjectsWithTag(Harvesting::kCrystalTag);
    ASSERT_GE(crystals.size(), 8u);
    for (plat::GameObject* c : crystals) {
        EXPECT_GT(clearance(c->transform()->position()), 30) << c->name();
        Enemy* e = c->GetComponent<Enemy>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->enemyType, EnemyType::VolatileResource);
        EXPECT_EQ(e->team, Team::Friend) << "a side whose losses are reported";
    }
    for (int i = 0; i <= 100; ++i) EXPECT_GT(clearance(path->PointAt(float(i) / 100)), 60) << i;

    Seconds(3.5f);
    plat::Transform* belly = h->GetComponent<AI_Steering>()->rollBellyTowards.get();
    ASSERT_NE(belly, nullptr);
    float nearest = 1e9f;
    for (plat::GameObject* c : crystals)
        nearest = std::min(nearest, (c->transform()->position() - h->transform()->position()).magnitude());
    EXPECT_FLOAT_EQ((belly->position() - h->transform()->position()).magnitude(), nearest);
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

// Crystals lost: the player's first gets its line, the fourth fails the mission and a fifth does
// not fail it again; crystals lost to anyone else only cost the harvest's score at the path's end,
// which then warps the harvester home without counting as its death.
TEST_F(HarvestingTest, CrystalsShotByThePlayerFailAtTheFourthAndOthersOnlyCostTheHarvest) {
    ASSERT_NE(m, nullptr);
    struct Row {
        std::vector<Team> shotBy;
        int lines;
        int failures;
        bool harvested;
    };
    const Row rows[] = {
        {{}, 0, 0, true},
        {{Team::Player, Team::Player, Team::Player}, 1, 0, false},
        {{Team::Player, Team::Player, Team::Player, Team::Player, Team::Player}, 1, 1, false},
        {{Team::Enemy, Team::Neutral}, 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shotBy.size());
        plat::AnalyticsSink::ClearRecorded();
        ASSERT_TRUE(LoadField());
        ASSERT_NO_FATAL_FAILURE(Listen());
        const std::vector<Enemy*> crystals = Live(EnemyType::VolatileResource);
        ASSERT_GE(crystals.size(), r.shotBy.size());
        for (size_t i = 0; i < r.shotBy.size(); ++i) {
            Kill(crystals[i], r.shotBy[i]);
            Frames(2);
        }
        EXPECT_EQ(Said("volatileKilledByPlayer"), r.lines);
        EXPECT_EQ(Failures(Harvesting::kCrystalsLost), r.failures);
        if (r.failures) continue;

        Enemy* h = Harvester();
        ASSERT_NE(h, nullptr);
        EndThePath();
        EXPECT_EQ(Said("headingHome"), 1);
        EXPECT_EQ(Protect()->State(), O::Complete);
        EXPECT_EQ(Warp()->State(), O::InProgress);
        Seconds(3);
        EXPECT_EQ(Harvester(), nullptr) << "warped away";
        EXPECT_EQ(Failures(Harvesting::kHarvesterLost), 0);
        bool harvested = false;
        for (const auto& [line, points] : m->scores)
            harvested |= line == "Harvested all the required volatile crystals" && points == 50;
        EXPECT_EQ(harvested, r.harvested);
    }
}

// Fighters come from 40 s on, a light and a heavy a patrol: five down leave the objective open,
// the sixth (whoever downs it) completes it for 50, once.
TEST_F(HarvestingTest, TheSixthFighterDownCompletesTheObjectiveForFifty) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    ASSERT_NO_FATAL_FAILURE(Listen());
    Seconds(Harvesting::kFirstPatrol - 1);
    EXPECT_TRUE(Live(EnemyType::Light).empty());
    EXPECT_EQ(KillFighters()->State(), O::Hidden);
    Seconds(1.5f);
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    EXPECT_EQ(Live(EnemyType::Light).size(), 1u);
    EXPECT_EQ(Live(EnemyType::Heavy).size(), 1u);
    EXPECT_EQ(Said("fighters"), 1);
    // Two more patrols now rather than 50 s apart.
    Harvesting::SpawnPatrol(*Stage());
    Harvesting::SpawnPatrol(*Stage());
    Frames(2);
    std::vector<Enemy*> fighters = Live(EnemyType::Light);
    for (Enemy* e : Live(EnemyType::Heavy)) fighters.push_back(e);
    ASSERT_EQ(fighters.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        Kill(fighters[size_t(i)], i % 2 ? Team::Player : Team::Friend);
        Frames(2);
    }
    EXPECT_EQ(KillFighters()->State(), O::InProgress);
    EXPECT_TRUE(m->scores.empty());
    Kill(fighters[5], Team::Player);
    Frames(2);
    EXPECT_EQ(KillFighters()->State(), O::Complete);
    ASSERT_EQ(m->scores.size(), 1u);
    EXPECT_EQ(m->scores[0], (std::pair<std::string, int>{"Destroyed all of the enemy fighters", 50}));
}

// The harvester's hull: one hit from full to a fifth gives both warnings in the next check; the
// player's shots on it say "friendlyfire" once, shots on a crystal do not; its death fails the
// mission.
TEST_F(HarvestingTest, HullWarningsFriendlyFireOnceAndTheHarvesterLostFailsTheMission) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadField());
    ASSERT_NO_FATAL_FAILURE(Listen());
    Seconds(2.5f);
    Live(EnemyType::VolatileResource)[0]->GetComponent<Health>()->OnDamage(1, Team::Player, 0);
    Frames(2);
    EXPECT_EQ(Said("friendlyfire"), 0) << "a crystal is not the harvester";
    Health* hull = Harvester()->GetComponent<Health>();
    hull->OnDamage(hull->fullHealth * 0.8f, Team::Player, 0);
    hull->OnDamage(1, Team::Player, 0);
    Frames(2);
    EXPECT_EQ(Said("friendlyfire"), 1);
    // Both warnings come in the same frame, from the one check after the hit.
    for (int i = 0; i < 80 && Said("harvester50pc") == 0; ++i) NextFrame();
    EXPECT_EQ(Said("harvester50pc"), 1);
    EXPECT_EQ(Said("harvester25pc"), 1);
    Seconds(2);
    EXPECT_EQ(Said("harvester25pc"), 1) << "once";

    Kill(Harvester(), Team::Enemy);
    Frames(2);
    EXPECT_EQ(Protect()->State(), O::Failed);
    EXPECT_EQ(Failures(Harvesting::kHarvesterLost), 1);
}

// The undocking launches a harvester from "Parking" and sends it away by warp 18 s in; the briefing
// shows its pictures, which ship with the game.
TEST_F(HarvestingTest, TheUndockingLaunchesAHarvesterThatWarpsAwayAndTheBriefingPicturesShip) {
    ASSERT_NE(m, nullptr);
    for (const char* picture : {"Volatile crystals", "Harvester"})
        EXPECT_TRUE(plat::Resources::Exists(std::string("Briefing/Images/") + picture)) << picture;
    StartStage(m, 1);
    ASSERT_TRUE(WaitForScene("Base", 400));
    Frames(2);
    ASSERT_EQ(m->stageID, 1);
    Enemy* h = Harvester();
    ASSERT_NE(h, nullptr);
    const plat::Vector3 from = h->transform()->position();
    Seconds(Harvesting::kLaunchWarpOut - 1);
    ASSERT_EQ(Harvester(), h);
    EXPECT_GT((h->transform()->position() - from).magnitude(), 300) << "under way";
    Seconds(4);
    EXPECT_EQ(Harvester(), nullptr);
}

}  // namespace
