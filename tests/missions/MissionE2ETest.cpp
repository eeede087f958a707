// A short mission made with the script builders, played headless on the game's own scenes from
// StartMission to CompleteMission: undock from the station and warp out, the warp transit, arrive
// back and fly to a nav point, then dock in place: the test pilot flies into hangar 1 once its
// doors stand open and the hangar's docking sequence sends the docked report. The warp order is
// given by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "flight/radarTracked.h"
#include "missions/chatter/Chatter.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"
#include "missions/MissionUtils.h"
#include "missions/navcomp/NavCompController.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"

using O = Objective::OState;
using L = PlayerStartLocation;

namespace {

class MissionE2ETest : public test::MissionsTest {
protected:
    MissionE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        NextFrame();
        loads =
            plat::SceneManager::sceneLoaded().Add([this](plat::Scene* s) { scenes.push_back(s->name()); });
    }
    ~MissionE2ETest() override { plat::InputState::ReleaseAll(); }
    static plat::GameObject* Ship() { return PlayerSingleton::player.get().get(); }

    std::vector<std::string> scenes;
    plat::Subscription loads;
};

TEST_F(MissionE2ETest, UndockWarpFlyToTheNavPointAndDock) {
    std::vector<int> stagesStarted;
    std::vector<std::string> chatter;
    Objective *warpTo = nullptr, *flyTo = nullptr, *dock = nullptr;
    Mission* m = AddMission("Test Run", 3, [&](Mission* mm) {
        MissionStage* undock = MissionUtils::AddUndockingStage(mm, true, true);
        warpTo = MissionUtils::AddWarpToObjective(undock, "", true, O::InProgress, "Nav Point 1");
        MissionUtils::AddWarpStage(mm);
        MissionStage* arrive = AddStage(mm, "Base");
        arrive->start = L::Warp;
        flyTo = MissionUtils::AddFlyToObjective(arrive, "", true, 1, O::InProgress);
        arrive->onNavPointReached.AddPermanent([](NavPoint*) { registry().NextStage(); });
        MissionStage* home = MissionUtils::AddDockingStage(mm, true);
        home->sceneName.clear();  // docks at the station it arrived at
        dock = home->objectives.at(0).get();
        for (auto& [id, s] : mm->stages) {
            s->onStart.AddPermanent([&](MissionStage* st) { stagesStarted.push_back(st->id); });
            s->onChatterFinished.AddPermanent([&](Chatter* c) { chatter.push_back(c->key); });
        }
    });
    Config::highestMission = 3;
    Config::difficultyIndex = 1;

    // Stage 0: launched from the hangar, doors opening, the drive pointed at the nav point.
    ASSERT_NE(registry().StartMission(m), nullptr);
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    EXPECT_EQ(stagesStarted, (std::vector<int>{0}));
    EXPECT_EQ(Ship()->GetComponent<PlayerEnvironment>()->Environment(), L::Dock);
    EXPECT_FALSE(plat::GameObject::Find("Station/Hangar 1")->GetComponent<radarTracked>()->enabled());
    WarpDrive* drive = Ship()->GetComponent<WarpDrive>();
    EXPECT_TRUE(drive->destinationCheck);
    EXPECT_NEAR(drive->destination.z, -1, 1e-4f);
    Seconds(1.1f);
    EXPECT_EQ(plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>()->state,
              HangerDoors::DoorState::Opening);
    Seconds(7);  // the launch clearance is read out
    EXPECT_EQ(chatter, (std::vector<std::string>{"LeaveStation"}));

    // The warp order: through the warp scene and back out at the station's arrival point.
    registry().OnWarp();
    EXPECT_EQ(warpTo->State(), O::Complete);
    ASSERT_TRUE(WaitForScene("In Warp"));
    ASSERT_TRUE(WaitForScene("Base", 400));
    Frames(2);
    EXPECT_EQ(stagesStarted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m->stageID, 2);
    EXPECT_NEAR(Ship()->transform()->position().z, -3000, 5);  // two frames at full speed
    EXPECT_EQ(flyTo->State(), O::InProgress);

    // Full throttle to the nav point 2 km ahead.
    plat::InputState::SetAxis("Axis 4", -1);
    for (int i = 0; i < 72 * 30 && flyTo->State() == O::InProgress; ++i) NextFrame();
    plat::InputState::SetAxis("Axis 4", 0);
    EXPECT_EQ(flyTo->State(), O::Complete);
    EXPECT_GT(Ship()->transform()->position().z, -1100);

    // Docking runs in place: hangar 1 opens and control calls the ship in.
    EXPECT_EQ(m->stageID, 3);
    EXPECT_EQ(stagesStarted, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(plat::GameObject::Find("Station/Hangar 1")->GetComponent<Hanger>()->openForDocking);
    EXPECT_TRUE(Ship()->GetComponent<PlayerEnvironment>()->canDock);
    auto* nav = Ship()->AddComponent<NavCompController>();
    // Control calls the ship in 2 s after the stage starts; the voiced line lasts about 5 s, so
    // the ship holds off the station (the lever pulled back to a stop) while it is read out.
    plat::InputState::SetAxis("Axis 4", 1);
    for (int i = 0; i < 72 * 8 && chatter.size() < 2; ++i) NextFrame();
    plat::InputState::SetAxis("Axis 4", 0);
    EXPECT_EQ(chatter, (std::vector<std::string>{"LeaveStation", "ProceedToDock"}));

    // Into the hangar on the pad: the beams take the ship at the mouth and the sequence carries it
    // to the clamp, about 10 s later the docked report ends the mission.
    HangerDoors* doors = plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    test::Pilot pilot(world());
    ASSERT_TRUE(pilot.FlyIntoHangar(plat::GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 60,
                                    [doors] { return doors->IsOpen(); }));
    EXPECT_EQ(dock->State(), O::InProgress);
    for (int i = 0; i < 72 * 11 && dock->State() != O::Complete; ++i) NextFrame();
    EXPECT_EQ(dock->State(), O::Complete);
    EXPECT_EQ(Ship()->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(*Config::highestMission, 4);
    EXPECT_EQ(m->scores.front(), (std::pair<std::string, int>{"Completed the mission", 100}));
    registry().OnWinSequenceDone();
    EXPECT_TRUE(nav->missionComplete);
    EXPECT_TRUE(nav->showNextMission);
    m->StoreStarLevel(3);
    EXPECT_EQ(prefs().GetInt("missionStar3_1", -1), 3);
    EXPECT_EQ(prefs().GetInt("HighestMission", -1), 4);

    EXPECT_EQ(scenes, (std::vector<std::string>{"Base", "In Warp", "Base"}));
    for (Objective* o : {warpTo, flyTo, dock}) EXPECT_EQ(o->State(), O::Complete);
    int completes = 0;
    for (const auto& e : plat::AnalyticsSink::Recorded()) completes += e.name == "level_complete";
    EXPECT_EQ(completes, 1);
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

}  // namespace
