// The tutorial on the game's own scenes, stage by stage: the engine held off while the pilot
// listens, location trigger 1 taken by the player alone, the nav point's lines once and its
// doors each time, the warp offered with or without its destination object, the ten helpless
// targets and the first kill's lines, the shut gate, and the dock that completes the tutorial.
// The radio lines name the controls the player's bindings give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ai/AI_Firing.h"
#include "ai/AI_Steering.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/controls/ShipControlData.h"
#include "flight/Enemy.h"
#include "flight/LocationTrigger.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/SituationalMusic.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperGateController.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionStage.h"
#include "missions/MissionWin.h"
#include "missions/Tutorial.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterControls.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "missions/sensors/NavPoint.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/KeyCode.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using O = Objective::OState;
using plat::GameObject;

namespace {

// Coarse steps where nothing flies: the timed events and the radio keep their times to a step.
constexpr float kStep = 1.0f / 18;

class TutorialTest : public test::MissionsTest {
protected:
    TutorialTest() {
        for (const auto& each : registry().missions)
            if (each->title == Tutorial::kTitle) m = each.get();
        plat::AnalyticsSink::ClearRecorded();
    }

    // Stage `id` as the flow reaches it (stage 0 from the registry's start).
    bool LoadStage(int id) {
        if (id == 0) {
            if (!registry().StartMission(std::string(Tutorial::kTitle))) return false;
        } else {
            test::MissionsTest::StartStage(m, id);
        }
        if (!WaitForScene(m->stages.at(id)->sceneName, 400)) return false;
        startedAt = plat::Time::time;
        Frames(2);
        ChatterManager* c = ChatterManager::instance.get().get();
        if (!c) return false;
        heardFrom = c->onChatterPlay.Add([this](Chatter* l) { heard.push_back(l->key); });
        // The lines of the stage's start wait for the sets to load.
        for (int i = 0; i < 72 && !c->loaded; ++i) NextFrame();
        return c->loaded && m->stageID == id;
    }
    // How often `key` is waiting in the radio's queue.
    static int Queued(const std::string& key) {
        ChatterManager* c = ChatterManager::instance.get().get();
        if (!c) return 0;
        int n = 0;
        for (const auto& [due, line] : c->queuedChatters) n += line->key == key;
        return n;
    }
    int Heard(const std::string& key) const { return int(std::count(heard.begin(), heard.end(), key)); }
    // Queued, or heard (playing or played).
    int Said(const std::string& key) const { return Queued(key) + Heard(key); }
    ::Objective* Goal(int stage, int n) const { return m->stages.at(stage)->objectives.at(n).get(); }
    static Engine* PlayerEngine() {
        GameObject* ship = PlayerSingleton::player.get().get();
        return ship ? ship->GetComponentInChildren<Engine>(true) : nullptr;
    }
    static HangerDoors* Hangar1Doors() {
        for (Hanger* h : plat::FindObjectsOfType<Hanger>(true))
            if (h->id == 1) return h->GetComponentInChildren<HangerDoors>(true);
        return nullptr;
    }
    static int Count(const std::string& event) {
        int n = 0;
        for (const plat::AnalyticsEvent& e : plat::AnalyticsSink::Recorded()) n += e.name == event;
        return n;
    }

    // Steps in coarse steps until `seconds` after `from`, `each` run before every step.
    void StepUntil(double from, float seconds, const std::function<void()>& each = {}) {
        while (plat::Time::time < from + seconds) {
            if (each) each();
            Frames(1, kStep);
        }
    }

    Mission* m = nullptr;
    double startedAt = 0;  // the stage's scene woke
    std::vector<std::string> heard;
    plat::Subscription heardFrom;
    test::LogCapture log;
};

// The pilot holds full throttle from the start: nothing moves until the "Online" line at 25 s;
// the nav point's objective shows at 10 s with its two lines.
TEST_F(TutorialTest, TheEngineStaysOffUntilTheOnlineLineAndTheNavPointShowsAtTenSeconds) {
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(LoadStage(0));
    EXPECT_EQ(GameObject::Find(Tutorial::kTurretSpawner), nullptr) << "removed at the start";
    ASSERT_NE(GameObject::Find(Tutorial::kWarpDestination), nullptr);
    ASSERT_NE(PlayerEngine(), nullptr);
    EXPECT_EQ(Count("tutorial_start"), 1);

    test::Pilot pilot(world());
    const plat::Vector3 start = test::Pilot::Ship()->transform()->position();
    auto holdUntil = [&](float seconds) { StepUntil(startedAt, seconds, [&] { pilot.Hold(1); }); };
    holdUntil(Tutorial::kShowNavPointAfter - 0.5f);
    EXPECT_EQ(Goal(0, 0)->State(), O::Hidden);
    EXPECT_EQ(Said("NavPointShort"), 0);
    holdUntil(Tutorial::kShowNavPointAfter + 0.5f);
    EXPECT_EQ(Goal(0, 0)->State(), O::InProgress);
    EXPECT_EQ(Said("NavPointShort"), 1);
    EXPECT_EQ(Said("SelectTarget"), 1);
    holdUntil(Tutorial::kEngineAfter - 0.5f);
    EXPECT_EQ(PlayerEngine()->State(), EngineState::Offline);
    EXPECT_LT((test::Pilot::Ship()->transform()->position() - start).magnitude(), 0.5f) << "24.5 s at full throttle";
    EXPECT_EQ(Said("Online"), 0);
    holdUntil(Tutorial::kEngineAfter + 0.5f);
    EXPECT_EQ(PlayerEngine()->State(), EngineState::Active);
    EXPECT_EQ(Said("Out"), 1);
    EXPECT_EQ(Said("Online"), 1);
    holdUntil(Tutorial::kEngineAfter + 3);
    EXPECT_GT((test::Pilot::Ship()->transform()->position() - start).magnitude(), 5.0f) << "flies once online";
    pilot.ReleaseAll();
    EXPECT_EQ(heard, (std::vector<std::string>{"Welcome", "NavPointShort", "SelectTarget", "Out"}));
    EXPECT_EQ(log.CountAtLeast(plat::LogLevel::Error), 0);
}

// Another ship crossing the hangar's mouth leaves the trigger and the lesson alone; the player's
// ship takes both, and the trigger's object goes with it, so the cruise lines come once.
TEST_F(TutorialTest, LocationTriggerOneIsTakenByThePlayerShipAlone) {
    ASSERT_TRUE(LoadStage(0));
    LocationTrigger* trigger = nullptr;
    for (LocationTrigger* t : plat::FindObjectsOfType<LocationTrigger>(true))
        if (t->id == Tutorial::kTrigger) trigger = t;
    ASSERT_NE(trigger, nullptr);
    GameObject* other = plat::Instantiate("Fighter", trigger->transform()->position(), plat::Quaternion::identity());
    ASSERT_NE(other, nullptr);
    Enemy* ai = other->GetComponent<Enemy>();
    Enemy* player = test::Pilot::Ship()->GetComponent<Enemy>();
    ASSERT_NE(player, nullptr);
    const plat::Ref<GameObject> triggerObject(trigger->gameObject());

    GameEvents::Get().locationTrigger.Raise(ai, trigger);
    Frames(2);
    EXPECT_TRUE(triggerObject.get()) << "still there for the player";
    EXPECT_EQ(Said("FlyTo"), 0);

    GameEvents::Get().locationTrigger.Raise(player, trigger);
    Frames(2);
    EXPECT_FALSE(triggerObject.get());
    for (const char* k : {"FlyTo", "Cruise1", "Cruise2"}) EXPECT_EQ(Said(k), 1) << k;
}

// Reaching nav point 1 closes hangar 1's doors and queues the nav computer's lines, 35 s later
// the warp is offered on "TutorialWarpDestination". A second nav point event closes the doors
// again without a line. With the destination object gone the warp is still offered, the
// marker left where it was, and the lookup names what is missing.
TEST_F(TutorialTest, TheNavPointTalksOnceClosesTheDoorsEachTimeAndOffersTheWarp) {
    for (bool destinationThere : {true, false}) {
        SCOPED_TRACE(destinationThere ? "with the destination" : "without it");
        heard.clear();
        log.Clear();
        ASSERT_TRUE(LoadStage(0));
        HangerDoors* doors = Hangar1Doors();
        ASSERT_NE(doors, nullptr);
        StepUntil(startedAt, Tutorial::kShowNavPointAfter + 0.5f);
        ASSERT_EQ(Goal(0, 0)->State(), O::InProgress);
        for (int i = 0; i < 72 * 10 && !doors->IsOpen(); ++i) Frames(1, kStep);
        ASSERT_TRUE(doors->IsOpen());

        // The ship put at the nav point, as having flown there.
        GameObject* nav = GameObject::Find("Nav Point 1");
        ASSERT_NE(nav, nullptr);
        test::Pilot::Ship()->transform()->set_position(nav->transform()->position());
        Frames(1);
        const double reachedAt = plat::Time::time;
        Frames(1);
        EXPECT_EQ(Goal(0, 0)->State(), O::Complete);
        EXPECT_NE(doors->state, HangerDoors::DoorState::Open) << "closing";
        EXPECT_EQ(Said("Reached"), 1);
        for (const char* k : {"NavComp", "LogTab", "ObjectiveTab", "WarpTab", "LoadoutTab", "MapTab", "StatusTab",
                              "SystemTab"})
            EXPECT_EQ(Said(k), 1) << k;

        for (int i = 0; i < 72 * 10 && doors->state != HangerDoors::DoorState::Closed; ++i) Frames(1, kStep);
        doors->OpenDoors();
        for (int i = 0; i < 72 * 10 && !doors->IsOpen(); ++i) Frames(1, kStep);
        ASSERT_TRUE(doors->IsOpen());
        m->stages.at(0)->onNavPointReached.Raise(nav->GetComponent<NavPoint>());
        EXPECT_NE(doors->state, HangerDoors::DoorState::Open);
        EXPECT_EQ(Said("Reached"), 1) << "no second time";

        if (!destinationThere) plat::DestroyImmediate(GameObject::Find(Tutorial::kWarpDestination));
        WarpRadarBlip* blip = plat::FindObjectOfType<WarpRadarBlip>();
        ASSERT_NE(blip, nullptr);
        StepUntil(reachedAt, Tutorial::kWarpAfterNavComp - 0.5f);
        EXPECT_EQ(Goal(0, 1)->State(), O::Hidden);
        EXPECT_EQ(Said("WarpInfo"), 0);
        StepUntil(reachedAt, Tutorial::kWarpAfterNavComp + 0.5f);
        EXPECT_EQ(Goal(0, 1)->State(), O::InProgress);
        for (const char* k : {"WarpInfo", "WarpGuidance", "WarpGuidance2", "ActivateWarp"}) EXPECT_EQ(Said(k), 1) << k;
        if (destinationThere) {
            EXPECT_EQ(blip->transform()->position(), GameObject::Find(Tutorial::kWarpDestination)->transform()->position());
            EXPECT_EQ(log.CountAtLeast(plat::LogLevel::Error), 0);
        } else {
            EXPECT_EQ(log.Count("Mission 'Tutorial' stage 0: no scene object 'TutorialWarpDestination'"), 1);
        }
        // The lines queued together play in the order queued.
        for (int i = 0; i < 72 * 60 && !Heard("ActivateWarp"); ++i) Frames(1, kStep);
        std::vector<std::string> order;
        for (const std::string& k : heard)
            if (k.starts_with("Warp") || k == "ActivateWarp" || k.ends_with("Tab")) order.push_back(k);
        EXPECT_EQ(order, (std::vector<std::string>{"LogTab", "ObjectiveTab", "WarpTab", "LoadoutTab", "MapTab",
                                                   "StatusTab", "SystemTab", "WarpInfo", "WarpGuidance",
                                                   "WarpGuidance2", "ActivateWarp"}));
    }
}

// Ten targets, harmless and silent, no combat music; the first death starts the homing lines and
// the 30 s to the warp, a later one changes nothing.
TEST_F(TutorialTest, TenHelplessTargetsAndOnlyTheFirstKillStartsTheHomingLesson) {
    ASSERT_TRUE(LoadStage(2));
    std::vector<Enemy*> targets;
    for (int i = 0; i < 72 && targets.empty(); ++i) {
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->team == Team::Enemy) targets.push_back(e.get());
        if (targets.empty()) NextFrame();
    }
    ASSERT_EQ(targets.size(), size_t(Tutorial::kTargets));
    const plat::Vector3 spawner = GameObject::Find(Tutorial::kSpawner)->transform()->position();
    std::vector<plat::Vector3> at;
    for (Enemy* e : targets) {
        EXPECT_EQ(e->enemyType, EnemyType::Light);
        EXPECT_LE((e->transform()->position() - spawner).magnitude(), Tutorial::kTargetSpread + 1);
        EXPECT_FALSE(e->GetComponentInChildren<AI_Firing>(true)->enabled());
        EXPECT_FALSE(e->GetComponentInChildren<AI_Steering>(true)->enabled());
        EXPECT_EQ(e->GetComponentInChildren<Engine>(true)->State(), EngineState::Offline);
        if (auto* a = e->GetComponentInChildren<plat::AudioSource>(true)) {
            EXPECT_FALSE(a->isPlaying());
        }
        at.push_back(e->transform()->position());
    }
    if (auto* music = plat::FindObjectOfType<SituationalMusic>()) {
        EXPECT_EQ(music->startCombatRange, 0);
    }
    EXPECT_EQ(Said("DroppedOff"), 1);
    EXPECT_EQ(Said("Primary"), 1);
    Seconds(3, kStep);
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_LT((targets[i]->transform()->position() - at[i]).magnitude(), 1.0f) << "target " << i << " drifted";

    targets[0]->GetComponent<Health>()->OnDamage(100000, Team::Player, 0);
    Frames(2);
    Seconds(Tutorial::kWarpAfterKill / 2, kStep);
    targets[1]->GetComponent<Health>()->OnDamage(100000, Team::Player, 0);
    Frames(2);
    for (const char* k : {"Homing1", "Homing2", "Homing3", "Homing4"}) EXPECT_EQ(Said(k), 1) << k;
    Seconds(Tutorial::kWarpAfterKill / 2 - 1, kStep);
    EXPECT_EQ(Goal(2, 0)->State(), O::Hidden) << "timed from the first kill";
    Seconds(1.5f, kStep);
    EXPECT_EQ(Goal(2, 0)->State(), O::InProgress);
    EXPECT_EQ(Said("WarpToHyper"), 1);
    Seconds(Tutorial::kWarpAfterKill, kStep);
    EXPECT_EQ(Said("WarpToHyper"), 1) << "the second kill set no timer";
}

TEST_F(TutorialTest, TheHyperGateIsShutAndTheWarpHomeOpenAtOnce) {
    ASSERT_TRUE(LoadStage(4));
    HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isOpen);
    EXPECT_EQ(Goal(4, 0)->State(), O::InProgress);
    for (const char* k : {"ExplainHyper", "ExplainHyper2", "WarpHome"}) EXPECT_EQ(Said(k), 1) << k;
}

// Docking completes the tutorial: its line after the builder's, the tutorial-complete event,
// mission 1 unlocked, and no results dialog (the win dialog's delay is only set for it).
TEST_F(TutorialTest, DockingCompletesTheTutorialUnlockingMissionOneWithoutAResultsDialog) {
    Config::highestMission = 0;
    ASSERT_TRUE(LoadStage(6));
    EXPECT_EQ(GameObject::Find(Tutorial::kTurretSpawner), nullptr);
    EXPECT_EQ(Said("Dock"), 1);
    EXPECT_EQ(Said("ProceedToDock"), 0);
    GameEvents::Get().docked.Raise();
    Frames(2);
    EXPECT_EQ(Goal(6, 0)->State(), O::Complete);
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 1);
    EXPECT_EQ(Said("Docked"), 1);
    EXPECT_EQ(MissionWin::additonalStartDelay, Tutorial::kWinDialogDelay);
    EXPECT_EQ(Count("tutorial_complete"), 1);
    PlayerMovement* pm = test::Pilot::Ship()->GetComponentInChildren<PlayerMovement>(true);
    auto* win = pm ? plat::RefCast<MissionWin>(pm->winDialog).get() : nullptr;
    if (win) {
        EXPECT_EQ(win->begun, 0);
    }
}

// Every control a tutorial line names is a real one, shown as the current scheme binds it: a
// rebinding shows at once, an unbound control says where to set it, other braces stay as written.
TEST_F(TutorialTest, TheLinesNameTheControlsAsThePlayersBindingsGiveThem) {
    const std::optional<std::string> file = plat::Resources::LoadText("Chatter/tutorial");
    ASSERT_TRUE(file);
    const std::regex token(R"(\{(\w+)\})");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(file->begin(), file->end(), token); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);
    EXPECT_GE(named.size(), 7u);
    for (const std::string& n : named) EXPECT_NE(ChatterControls::BindingName(n), "") << n;

    ShipControlData* select = Config::controlDataByEnum()[size_t(ShipControl::SelectTarget)];
    ASSERT_NE(select, nullptr);
    const std::string line = "Press select target ({SelectTarget}) {NotAControl}";
    EXPECT_EQ(ChatterControls::ForDisplay(line), "Press select target (" + select->ToDisplayString() + ") {NotAControl}");
    select->Set(plat::KeyCode::T, false);
    EXPECT_EQ(ChatterControls::ForDisplay(line), "Press select target (T) {NotAControl}");
    select->Clear();
    EXPECT_EQ(ChatterControls::ForDisplay(line),
              "Press select target (unbound: set Select Target on the controls screen) {NotAControl}");
}

}  // namespace
