// Campaign mission 1 on the game's own scenes: the fade-in, the fighter at the Vespera gate and
// who is credited with it, the gate taken with the fighter alive, the arrival in Juniper, and a
// clean run docking to three stars with the welcome line and the later win dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "cockpit/camera/ScreenFader.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "flight/drives/WarpDrive.h"
#include "missions/MissionWin.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using O = Objective::OState;
using Scores = std::vector<std::pair<std::string, int>>;

namespace {

class ArrivingAtBrinthornTest : public test::MissionsTest {
protected:
    ArrivingAtBrinthornTest() {
        for (const auto& each : registry().missions)
            if (each->campaignNum == 1) m = each.get();
    }
    // Stage `id`, loaded as the flow loads it: from the stage before.
    bool LoadStage(int id) {
        registry().currentMission = m;
        m->ResetMission(false);
        m->stageID = id - 1;
        registry().NextStage();
        return Arrive(id);
    }
    // Steps until stage `id` runs in its scene.
    bool Arrive(int id) {
        if (!WaitForScene(m->stages.at(id)->sceneName, 400)) return false;
        Frames(2);
        return m->stageID == id;
    }
    template <class T>
    static T* OnShip() {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        return ship ? ship->GetComponentInChildren<T>(true) : nullptr;
    }
    static std::vector<Enemy*> Fighters() {
        std::vector<Enemy*> out;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->team == Team::Enemy && e->gameObject()->activeInHierarchy()) out.push_back(e.get());
        return out;
    }
    // The fighter at the gate, brought in a frame after the stage starts.
    std::vector<Enemy*> WaitForFighters() {
        for (int i = 0; i < 72 && Fighters().empty(); ++i) NextFrame();
        return Fighters();
    }
    Objective* KillAll() const { return m->stages.at(2)->objectives.at(1).get(); }
    // When the radio line `key` is due, stepping up to a second for the chatter set to load;
    // -1 when it is not queued.
    double Due(const std::string& key) {
        for (int i = 0; i < 72; ++i) {
            if (ChatterManager* c = ChatterManager::instance.get().get()) {
                for (const auto& [due, line] : c->queuedChatters)
                    if (line->key == key) return due;
            }
            NextFrame();
        }
        return -1;
    }
    // Steps until the scene's chatter sets have loaded (a line a frame); the time it took.
    double LoadChatter() {
        const double from = plat::Time::time;
        for (int i = 0; i < 5 * 72; ++i) {
            ChatterManager* c = ChatterManager::instance.get().get();
            if (c && c->loaded) break;
            NextFrame();
        }
        return plat::Time::time - from;
    }
    void Hyper() { GameEvents::Get().hyperEntered.Raise(OnShip<HyperDrive>()); }
    // The pilot lines up 300 in front of the gate's mouth and flies straight in at full speed,
    // hands off once the stage has moved on; false when it has not within the time.
    bool FlyThroughTheGate(float seconds = 60) {
        test::Pilot pilot(world());
        plat::GameObject* gate = plat::GameObject::Find("Hyper Gate");
        if (!gate) return false;
        const int from = m->stageID;
        const plat::Vector3 mouth = gate->transform()->position();
        pilot.FlyTo(mouth + plat::Vector3{0, 0, 300}, 30, seconds);
        pilot.Face(mouth - PlayerSingleton::player.get()->transform()->position(), 1, 10, 0.5f);
        for (int i = 0; i < 20 * 72 && m->stageID == from; ++i) {
            pilot.Hold(1);
            NextFrame();
        }
        pilot.ReleaseAll();
        return m->stageID != from;
    }

    Mission* m = nullptr;
};

TEST_F(ArrivingAtBrinthornTest, OpensInVesperaFadingInFromBlackWithTheWayToTheGateOnTheRadar) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->title, "Arriving at Brinthorn");
    ASSERT_NE(registry().StartMission(m), nullptr);
    ASSERT_TRUE(Arrive(0));
    EXPECT_EQ(plat::RenderSettings::skybox()->name, "Vespera");
    EXPECT_EQ(plat::FindObjectsOfType<WarpRadarBlip>().size(), 1u);
    ScreenFader* fader = plat::FindObjectOfType<ScreenFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->isFading);
    EXPECT_GT(fader->fadeMaterial.color().a, 0.9f);
    Seconds(1.5f);
    EXPECT_NEAR(fader->fadeMaterial.color().a, 0.5f, 0.1f);
    Seconds(1.6f);
    EXPECT_FALSE(fader->isFading) << "clear after 3 s";
    const plat::GameObject* start = plat::GameObject::FindWithTag("PlayerSpawn_Space");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(m->stages.at(0)->objectives.at(0)->State(), O::InProgress);
}

// Whatever dies at the gate is taken for the fighter: credited to the player it completes the
// objective with its line, credited to anyone else it fails it without one. The warp drive is
// offline all the while, so only the gate leads on.
TEST_F(ArrivingAtBrinthornTest, TheFighterAtTheGateCountsOnlyWhenThePlayerDestroysIt) {
    ASSERT_NE(m, nullptr);
    struct Row {
        Team by;
        O state;
        Scores scores;
    };
    const Row rows[] = {{Team::Player, O::Complete, {{"Destroyed enemy fighter", 100}}},
                        {Team::Friend, O::Failed, {}},
                        {Team::Enemy, O::Failed, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.by));
        ASSERT_TRUE(LoadStage(2));
        EXPECT_EQ(plat::RenderSettings::skybox()->name, "Vespera");
        const std::vector<Enemy*> fighters = WaitForFighters();
        ASSERT_EQ(fighters.size(), 1u);
        EXPECT_EQ(fighters[0]->enemyType, EnemyType::Light);
        const plat::Vector3 spawner = plat::GameObject::Find("EnemySpawner")->transform()->position();
        EXPECT_LE((fighters[0]->transform()->position() - spawner).magnitude(), 50.5f);
        EXPECT_EQ(KillAll()->State(), O::InProgress);
        EXPECT_EQ(OnShip<HyperDrive>()->state, EngineState::Ready);

        fighters[0]->GetComponent<Health>()->OnDamage(10000, r.by, 0);
        Frames(2);
        EXPECT_EQ(KillAll()->State(), r.state);
        EXPECT_EQ(m->scores, r.scores);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Offline);
            EXPECT_FALSE(OnShip<WarpDrive>()->CanWarp());
            Seconds(1);
        }
        EXPECT_EQ(m->stageID, 2);
        Hyper();
        EXPECT_EQ(m->stageID, 3) << "the gate leads on whoever was credited";
        EXPECT_EQ(m->stages.at(2)->objectives.at(0)->State(), O::Complete);
        ASSERT_TRUE(Arrive(4));
    }
}

// Shot down by the pilot's own guns, the kill is the player's.
TEST_F(ArrivingAtBrinthornTest, ThePilotShootsTheFighterDownForItsHundredPoints) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(2));
    ASSERT_EQ(WaitForFighters().size(), 1u);
    test::Pilot pilot(world());
    ASSERT_TRUE(pilot.FightAll(240));
    EXPECT_EQ(pilot.kills, 1);
    EXPECT_EQ(KillAll()->State(), O::Complete);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy fighter", 100}}));
}

TEST_F(ArrivingAtBrinthornTest, TakingTheGateWithTheFighterAliveAdvancesAndFailsTheFight) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(2));
    const std::vector<Enemy*> fighters = WaitForFighters();
    ASSERT_EQ(fighters.size(), 1u);
    // Held still well off the way to the gate: flown at, it sometimes met the ship on its way in
    // and died of the collision, a kill credited to the player.
    fighters[0]->GetComponent<AI_Steering>()->set_enabled(false);
    fighters[0]->GetComponent<AI_Firing>()->set_enabled(false);
    fighters[0]->transform()->set_position(fighters[0]->transform()->position() + plat::Vector3{3000, 0, 0});
    if (auto* body = fighters[0]->GetComponent<plat::Rigidbody>()) {
        body->set_position(fighters[0]->transform()->position());
        body->set_velocity(plat::Vector3::zero());
    }
    ASSERT_TRUE(FlyThroughTheGate());
    EXPECT_EQ(m->stageID, 3);
    EXPECT_FALSE(Fighters().empty()) << "the fighter was left behind alive";
    EXPECT_EQ(m->stages.at(2)->objectives.at(0)->State(), O::Complete);
    EXPECT_EQ(KillAll()->State(), O::Failed);
    EXPECT_TRUE(m->scores.empty());
    // The fighter left behind dies as the scene goes: no credit either way.
    ASSERT_TRUE(Arrive(4));
    EXPECT_EQ(KillAll()->State(), O::Failed);
    EXPECT_TRUE(m->scores.empty());
}

// From the fight to the dock as the flow runs it: the transits load the next stage by
// themselves; the dock is reported by the game's dock event.
TEST_F(ArrivingAtBrinthornTest, ACleanRunDocksToThreeHundredPointsAndThreeStars) {
    ASSERT_NE(m, nullptr);
    Config::highestMission = 1;
    ASSERT_TRUE(LoadStage(2));
    ASSERT_EQ(WaitForFighters().size(), 1u);
    Fighters()[0]->GetComponent<Health>()->OnDamage(10000, Team::Player, 0);
    Frames(2);
    ASSERT_TRUE(FlyThroughTheGate());
    ASSERT_TRUE(Arrive(4));

    // Juniper: the gate closes behind the pilot and control greets the pilot 2 s after arrival.
    const double arrived = plat::Time::time;
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    // A line asked for before the chatter sets have loaded waits for them.
    const double loading = LoadChatter();
    EXPECT_NEAR(Due("WelcomeToSystem"), arrived + loading + 2, 0.05);
    EXPECT_EQ(OnShip<WarpDrive>()->state, EngineState::Ready);
    GameEvents::Get().warpOrdered.Raise();
    EXPECT_EQ(m->stages.at(4)->objectives.at(0)->State(), O::Complete);
    ASSERT_TRUE(Arrive(6));

    MissionWin* win = plat::RefCast<MissionWin>(OnShip<PlayerMovement>()->winDialog).get();
    ASSERT_NE(win, nullptr);
    LoadChatter();
    Seconds(1);  // not at the moment "ProceedToDock" was queued
    const double docked = plat::Time::time;
    GameEvents::Get().docked.Raise();
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(m->scores, (Scores{{"Destroyed enemy fighter", 100},
                                 {"Completed the mission", 100},
                                 {"Took no damage", 50},
                                 {"Used no consumable ordinance", 50}}));
    EXPECT_NEAR(Due("WelcomeToBrinthorn"), docked + 2, 0.01);
    Seconds(float(docked + 5.9 - plat::Time::time));
    EXPECT_FALSE(win->gameObject()->activeSelf()) << "6 s later than a mission that asks for no delay";
    Seconds(0.2f);
    EXPECT_TRUE(win->gameObject()->activeSelf());
    for (int i = 0; i < 30 * 72 && !win->done; ++i) NextFrame();
    ASSERT_TRUE(win->done);
    EXPECT_EQ(win->totalScoreText->text(), "300");
    EXPECT_EQ(win->starLevel, 3);
    EXPECT_EQ(m->highestStarLevel[size_t(*Config::difficultyIndex)], 3);
    EXPECT_EQ(*Config::highestMission, 2);
    EXPECT_TRUE(OnShip<NavCompController>()->showNextMission);
}

}  // namespace
