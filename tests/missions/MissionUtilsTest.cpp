// The script builders: the warp-to and hyper-to objectives, the docking stage at the station and
// the docking sequence without a player ship.
#include <gtest/gtest.h>

#include <vector>

#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/drives/HyperDrive.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "flight/radarTracked.h"
#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterManager.h"
#include "missions/MissionSceneManager.h"
#include "support/MissionTestSupport.h"
#include "missions/MissionUtils.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/xr/Headset.h"

using O = Objective::OState;
using L = PlayerStartLocation;

namespace {

// Fixture for the builder tests. They either drive the registry by hand on a mission made current
// here, or start the mission for real and wait for its scenes. The builder passed to AddMission
// has filled the mission's stages by the time Current() returns.
class MissionUtilsTest : public test::MissionsTest {
protected:
    // Turns the simulated headset off and then lets one frame pass, so a test body begins a frame
    // after the switch.
    MissionUtilsTest() {
        plat::Headset::Get().SimulateHeadset(false);
        NextFrame();
    }
    // Makes `m` current at stage 0 without loading anything.
    static void Current(Mission* m) {
        // The mission is put in place directly instead of through StartMission, which would begin
        // loading the first stage's scene.
        registry().currentMission = m;
        m->ResetMission(false);
    }
};

TEST_F(MissionUtilsTest, TheStandardStagesPlayInTheGamesBriefingRoomAndHyperTransit) {
    // Collects scene names in the order they finish loading. The exact comparison at the end
    // therefore catches an extra or repeated load as well as a missing one.
    std::vector<std::string> scenes;
    auto loads =
        plat::SceneManager::sceneLoaded().Add([&](plat::Scene* sc) { scenes.push_back(sc->name()); });
    Mission* m = AddMission("Standard", 0, [](Mission* mm) {
        MissionUtils::AddBriefingStage(mm);
        MissionUtils::AddHyperStage(mm);
        MissionUtils::AddUndockingStage(mm, false, false);
        MissionUtils::AddWarpStage(mm);
        MissionUtils::AddDockingStage(mm, false);
    });
    Current(m);
    struct Row {
        L start, environment;
        const char* scene;
        bool final;
    };
    // One row per builder call above, in the same order. The warp stage's environment is Warp,
    // while the docking stage after it starts from Warp but takes place in Space, and it alone is
    // final.
    const Row rows[] = {{L::Dock, L::Space, "Briefing room", false},
                        {L::Hyper, L::Hyper, "In Hyper", false},
                        {L::Dock, L::Space, "Base", false},
                        {L::Warp, L::Warp, "In Warp", false},
                        {L::Warp, L::Space, "Base", true}};
    // Stops here on a wrong count, because the loop indexes both the stages and the five rows.
    ASSERT_EQ(m->stages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const MissionStage& st = *m->stages.at(i);
        EXPECT_EQ(st.id, i);
        EXPECT_EQ(st.start, rows[i].start) << i;
        EXPECT_EQ(st.environment, rows[i].environment) << i;
        EXPECT_EQ(st.sceneName, rows[i].scene) << i;
        EXPECT_EQ(st.isFinalStage, rows[i].final) << i;
    }
    EXPECT_EQ(m->stages.at(4)->objectives.size(), 1u);

    // Clears what Current() set, so StartMission begins with no mission under way.
    registry().currentMission = nullptr;
    registry().StartMission(m);
    ASSERT_TRUE(WaitForScene("Briefing room"));
    NextFrame();
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetComponent<Engine>()->State(), EngineState::Active);
    EXPECT_EQ(ship->GetComponent<PlayerEnvironment>()->Environment(), L::Space);

    // The hyper transit holds the ship with its hyper drive running, then goes on by itself.
    registry().NextStage();
    ASSERT_TRUE(WaitForScene("In Hyper"));
    NextFrame();
    // Looked up again because the scene has changed since the last lookup; the earlier pointer
    // must not be used past that point.
    ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetComponent<HyperDrive>()->state, EngineState::Active);
    EXPECT_EQ(ship->GetComponent<WarpDrive>()->state, EngineState::Ready);
    EXPECT_EQ(ship->GetComponent<Engine>()->State(), EngineState::Offline);
    // Waits at most 400 frames for the stage to move on from 1 without any call from the test. If
    // it never does, the check for stage 2 below fails instead of the loop hanging.
    for (int i = 0; i < 400 && m->stageID == 1; ++i) NextFrame();
    ASSERT_TRUE(WaitForScene("Base"));
    EXPECT_EQ(m->stageID, 2);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Briefing room", "In Hyper", "Base"}));
}

TEST_F(MissionUtilsTest, AWarpToObjectiveStillPendingCompletesOnTheWarp) {
    Objective *warpTo = nullptr, *other = nullptr;
    Mission* m = AddMission("Warp", 0, [&](Mission* mm) {
        MissionStage* s = AddStage(mm, "");
        warpTo = MissionUtils::AddWarpToObjective(s, "", true, O::Pending, "");
        // Left in progress, so the warp ends the stage with one objective still open.
        other = MissionUtils::AddFlyToObjective(s, "", false, 1, O::InProgress);
        // A second stage gives the warp somewhere to go: the stage index moves from 0 to 1.
        AddStage(mm, "");
    });
    Current(m);
    EXPECT_EQ(warpTo->stage, m->currentStage());
    // The warp is reported straight to the registry, so no ship or warp drive takes part. Its
    // handling completes the objective although it was still Pending, not InProgress.
    registry().OnWarp();
    EXPECT_EQ(warpTo->State(), O::Complete);
    EXPECT_EQ(other->State(), O::Failed) << "leaving the stage fails its other open objectives";
    EXPECT_EQ(m->stageID, 1);
}

TEST_F(MissionUtilsTest, AHyperToObjectiveAdvancesOnceAndASecondaryOneIsMarkedOrange) {
    Objective* gate = nullptr;
    Mission* m = AddMission("Gate", 0, [&](Mission* mm) {
        gate = MissionUtils::AddHyperToObjective(AddStage(mm, "Base"), "", false, O::Pending);
        AddStage(mm, "Base");
        // The third stage makes a double advance visible: a second step would leave the index at 2
        // instead of 1.
        AddStage(mm, "Base");
    });
    Current(m);
    EXPECT_EQ(Objective::AllToString(true),
              "<size=40><color=orange><b>!</b></color></size> Fly through the hyper gate: "
              "<color=grey>Pending</color>\n");
    EXPECT_EQ(Objective::AllToString(false), "");
    // Reported twice in a row, before the next stage's scene has been waited for. The first call
    // completes the gate and advances; the second must change nothing.
    registry().OnHyper(nullptr);
    registry().OnHyper(nullptr);
    EXPECT_EQ(gate->State(), O::Complete);
    EXPECT_EQ(m->stageID, 1);
    EXPECT_TRUE(WaitForScene("Base"));
    // Checked again once the scene is in, to catch an advance that was merely delayed by the load.
    EXPECT_EQ(m->stageID, 1);
}

TEST_F(MissionUtilsTest, TheDockingStageOpensHangarOneWithOrWithoutTheRadioLine) {
    // Both variants run the same steps; the radio line is the one expected difference. The trace
    // names the variant in a failure.
    for (bool chatter : {false, true}) {
        SCOPED_TRACE(chatter ? "with chatter" : "without chatter");
        Objective* dock = nullptr;
        Mission* m = AddMission(chatter ? "Home" : "Quiet home", 0, [&](Mission* mm) {
            MissionStage* s = MissionUtils::AddDockingStage(mm, chatter);
            dock = s->objectives.at(0).get();
        });
        registry().StartMission(m);
        ASSERT_TRUE(WaitForScene("Base"));
        std::vector<std::string> played;
        // Taken after the scene has loaded and afresh on each pass, since the second mission loads
        // the scene again. The listener goes on this pass's radio.
        ChatterManager* radio = ChatterManager::instance.get().get();
        ASSERT_NE(radio, nullptr);
        auto sub = radio->onChatterPlay.Add([&](Chatter* c) { played.push_back(c->key); });
        Hanger* hangar = plat::GameObject::Find("Station/Hangar 1")->GetComponent<Hanger>();
        HangerDoors* doors = hangar->GetComponentInChildren<HangerDoors>();
        Frames(2);
        EXPECT_TRUE(hangar->openForDocking);
        EXPECT_TRUE(hangar->GetComponent<radarTracked>()->enabled());
        EXPECT_TRUE(PlayerSingleton::player.get()->GetComponent<PlayerEnvironment>()->canDock);
        EXPECT_EQ(dock->State(), O::InProgress);
        EXPECT_EQ(dock->brief, "Fly into the station's hanger to dock");
        // The doors are still closed after 2.9 s and opening 0.2 s later, so the delay is pinned
        // to a window of roughly 3 s, with or without chatter.
        Seconds(2.9f);
        EXPECT_EQ(doors->state, HangerDoors::DoorState::Closed);
        Seconds(0.2f);
        EXPECT_EQ(doors->state, HangerDoors::DoorState::Opening);
        EXPECT_EQ(played, chatter ? std::vector<std::string>{"ProceedToDock"} : std::vector<std::string>{});

        // Docking is reported by hand. The mission has this one stage, so completing its objective
        // also completes the mission and yields the score line.
        registry().OnDock();
        EXPECT_EQ(dock->State(), O::Complete);
        EXPECT_TRUE(m->isComplete);
        ASSERT_FALSE(m->scores.empty());
        EXPECT_EQ(m->scores[0].first, "Completed the mission");
    }
}

TEST_F(MissionUtilsTest, DockingWithoutAPlayerShipRaisesItsErrorAndTheFrameGoesOn) {
    int laterStarts = 0, timed = 0;
    Mission* m = AddMission("Dockless", 0, [&](Mission* mm) {
        MissionStage* s = MissionUtils::AddDockingStage(mm, false);
        // Added after the builder's own start handler, so it stands behind it in the event. A
        // count of 0 shows that the error stopped the handlers that follow.
        s->onStart.AddPermanent([&](MissionStage*) { ++laterStarts; });
        s->onTimedEvent.AddPermanent([&](MissionStage*, int) { ++timed; });
    });
    Current(m);
    // The scene manager is created by hand with no scene loaded, which is why there is no player
    // ship to find.
    auto* manager = plat::GameObject::Create("Mission")->AddComponent<MissionSceneManager>();
    Frames(2);
    EXPECT_EQ(log.Count("No player singleton on mission tDockless ID0 cID0 sBase"), 1);
    int reports = 0;
    // The comparison adds 0 or 1 for each recorded event, so other events may be present without
    // affecting the count.
    for (const auto& e : plat::AnalyticsSink::Recorded()) reports += e.name == "NoPlayerInSceneManager";
    EXPECT_EQ(reports, 1) << "the scene set-up reports the missing ship";
    EXPECT_EQ(laterStarts, 0) << "the error ends the stage's start handlers";
    // Queued after the failure: the event is due in 0.1 s and half a second is run, so a count of
    // 1 shows the manager still updates and fires it just once.
    manager->AddTimedEvent(0.1f, 1);
    Seconds(0.5f);
    EXPECT_EQ(timed, 1);
}

}  // namespace
