// Docking at the home station, headless on the game's own "Base": survival's last stage ends when
// the test pilot flies into hangar 1 and the hangar's sequence docks the ship; and a ship docked
// there launches out again through the same doors in the next stage.
#include <gtest/gtest.h>

#include <string>

#include "flight/PlayerEnvironment.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionUtils.h"
#include "missions/navcomp/NavCompController.h"
#include "missions/navcomp/NavCompTab.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using O = Objective::OState;
using L = PlayerStartLocation;
using plat::GameObject;
using plat::Vector3;

namespace {

class DockingE2ETest : public test::MissionsTest {
protected:
    DockingE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
    }
    ~DockingE2ETest() override { plat::InputState::ReleaseAll(); }

    static GameObject* Ship() { return PlayerSingleton::player.get().get(); }
    static plat::Transform* Hangar() { return GameObject::Find("Station/Hangar 1")->transform(); }
    static HangerDoors* Doors() { return GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>(); }
    static GameObject* RestPose() { return GameObject::Find("Station/Hangar 1/Clamp Rest"); }

    // Flies in from wherever the stage put the ship and steps until the docked report has ended
    // the stage's objective; the frames from the beams' hold to the report.
    bool FlyInAndDock(Objective* dock, double& heldFor) {
        test::Pilot pilot(world());
        HangerDoors* doors = Doors();
        if (!pilot.FlyIntoHangar(Hangar(), {0, 0, -1}, 120, [doors] { return doors->IsOpen(); })) return false;
        const double held = plat::Time::time;
        for (int i = 0; i < 72 * 12 && dock->State() != O::Complete; ++i) NextFrame();
        heldFor = plat::Time::time - held;
        return dock->State() == O::Complete;
    }
};

TEST_F(DockingE2ETest, SurvivalsLastStageEndsByFlyingIntoTheHangar) {
    ASSERT_NE(registry().StartMission("Survival"), nullptr);
    ASSERT_TRUE(WaitForScene("In Warp"));
    Mission* m = registry().CurrentStage() ? registry().CurrentStage()->mission : nullptr;
    ASSERT_NE(m, nullptr);
    // Straight to the last stage, as a continued run that reached it.
    m->stageID = int(m->stages.size()) - 1;
    ASSERT_NE(registry().ContinueMission(), nullptr);
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    MissionStage* stage = registry().CurrentStage();
    ASSERT_TRUE(stage && stage->isFinalStage);
    Objective* dock = stage->objectives.at(0).get();
    EXPECT_LT(Ship()->transform()->position().z, -2900);  // arrived by warp, 3 km out

    double heldFor = 0;
    ASSERT_TRUE(FlyInAndDock(dock, heldFor));
    // From the trigger to the report: the half-second stop and the 9.7 s sequence.
    EXPECT_GT(heldFor, 9.7);
    EXPECT_LT(heldFor, 10.4);
    EXPECT_TRUE(m->isComplete);
    EXPECT_EQ(Ship()->GetComponent<Engine>()->State(), EngineState::Offline);
    EXPECT_FALSE(Ship()->GetComponent<Health>()->enabled());
    EXPECT_LT((Ship()->transform()->position() - RestPose()->transform()->position()).magnitude(), 0.01f);
    EXPECT_EQ(Ship()->GetComponent<PlayerEnvironment>()->Environment(), L::Dock);
    auto* nav = Ship()->GetComponentInChildren<NavCompController>(true);
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(nav->missionComplete);
    ASSERT_NE(nav->activePanel.get(), nullptr);
    EXPECT_EQ(nav->activePanel->tabID, NavCompController::ActiveTab::Log);
    Seconds(5);
    EXPECT_EQ(Doors()->state, HangerDoors::DoorState::Closed);
    for (const auto& line : log.lines())
        EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
}

TEST_F(DockingE2ETest, ADockedShipLaunchesOutThroughTheDoorsInTheNextStage) {
    Objective* dock = nullptr;
    Mission* m = AddMission("Round Trip", 0, [&](Mission* mm) {
        MissionStage* home = MissionUtils::AddDockingStage(mm, false);
        home->isFinalStage = false;
        dock = home->objectives.at(0).get();
        MissionUtils::AddUndockingStage(mm, true, false);
    });
    ASSERT_NE(registry().StartMission(m), nullptr);
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    double heldFor = 0;
    ASSERT_TRUE(FlyInAndDock(dock, heldFor));

    // The next stage starts in the hangar, nose out; the doors open a second in.
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    ASSERT_EQ(m->stageID, 1);
    EXPECT_EQ(Ship()->GetComponent<PlayerEnvironment>()->Environment(), L::Dock);
    EXPECT_EQ(Ship()->GetComponent<Engine>()->State(), EngineState::Active);
    EXPECT_FALSE(Ship()->GetComponent<plat::Rigidbody>()->isKinematic());
    EXPECT_TRUE(Ship()->GetComponent<Health>()->enabled());
    EXPECT_EQ(Doors()->state, HangerDoors::DoorState::Closed);
    test::Pilot pilot(world());
    for (int i = 0; i < 72 * 10 && !Doors()->IsOpen(); ++i) NextFrame();
    ASSERT_TRUE(Doors()->IsOpen());
    // Out along the hangar's centre line, past the doors and on into space.
    const Vector3 outward{0, 0, -1};
    ASSERT_TRUE(pilot.FlyTo(Hangar()->position() + outward * 400, 20, 30));
    EXPECT_EQ(Ship()->GetComponent<PlayerEnvironment>()->Environment(), L::Space);
    EXPECT_EQ(Ship()->GetComponent<Health>()->health, Ship()->GetComponent<Health>()->fullHealth);
}

}  // namespace
