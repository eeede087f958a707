// The test pilot's ways of getting somewhere, flown on the pad's controls in the game's own
// scenes: to a point round the station, to a nav point (its fly-to objective completes) and
// through a hyper gate's mouth (its trigger reports the ship).
#include <gtest/gtest.h>

#include <vector>

#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "missions/MissionUtils.h"
#include "missions/sensors/LocationTrigger.h"
#include "missions/sensors/NavPoint.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using O = Objective::OState;
using L = PlayerStartLocation;
using plat::Vector3;

namespace {

class PilotE2ETest : public test::MissionsTest {
protected:
    PilotE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
    }
    ~PilotE2ETest() override { plat::InputState::ReleaseAll(); }
    // A one-stage mission in `scene`, the ship brought in as `start` places it.
    MissionStage* Start(const char* scene, L start) {
        MissionStage* stage = nullptr;
        Mission* m = AddMission("Pilot Run", 3, [&](Mission* mm) {
            stage = AddStage(mm, scene);
            stage->start = start;
            build(stage);
        });
        Config::highestMission = 3;
        if (!registry().StartMission(m) || !WaitForScene(scene)) return nullptr;
        Frames(2);
        return stage;
    }
    static int Health() { return test::Pilot::Ship()->GetComponent<::Health>()->health; }
    std::function<void(MissionStage*)> build = [](MissionStage*) {};
};

TEST_F(PilotE2ETest, RoundTheStationToAPointBehindItThenBackToTheNavPoint) {
    Objective* flyTo = nullptr;
    int reached = 0;
    build = [&](MissionStage* s) {
        flyTo = MissionUtils::AddFlyToObjective(s, "", true, 1, O::Pending);
        s->onNavPointReached.AddPermanent([&](NavPoint*) { ++reached; });
    };
    ASSERT_NE(Start("Base", L::Warp), nullptr);
    // In 3 km out, facing the hangar: the station's hull (a big mass) lies across the straight
    // line to a point 1.5 km behind it.
    test::Pilot pilot(world());
    const int was = Health();
    const Vector3 behind{0, 0, 1500};
    ASSERT_TRUE(pilot.FlyTo(behind, 60, 120));
    EXPECT_EQ(Health(), was) << "touched the station on the way";
    EXPECT_EQ(reached, 0);  // the nav point waits for its objective

    flyTo->set_State(O::InProgress);
    ASSERT_TRUE(pilot.FlyToNavPoint(plat::GameObject::Find("Nav Point 1")->transform(), 120));
    Frames(2);
    EXPECT_EQ(flyTo->State(), O::Complete);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(Health(), was);
}

TEST_F(PilotE2ETest, ThroughAHyperGatesMouthFromTheFunnelSide) {
    std::vector<const LocationTrigger*> entered;
    build = [&](MissionStage* s) {
        s->onLocationTrigger.AddPermanent([&](Enemy* who, LocationTrigger* t) {
            if (who && who->gameObject() == test::Pilot::Ship()) entered.push_back(t);
        });
    };
    ASSERT_NE(Start("Deep Space", L::Space), nullptr);
    // A gate off to the side and turned across the ship's path, so that the pilot has to go
    // round to its funnel side and line up.
    const plat::Transform* ship = test::Pilot::Ship()->transform();
    const Vector3 at = ship->position() + ship->right() * 900 + ship->forward() * 400;
    plat::GameObject* gate = plat::Instantiate("HyperGate", at, plat::Quaternion::LookRotation(-ship->right()));
    ASSERT_NE(gate, nullptr);
    plat::GameObject* mouth = gate->transform()->Find("Mouth")->gameObject();
    auto* trigger = mouth->AddComponent<LocationTrigger>();
    trigger->id = 4;
    Frames(1);

    test::Pilot pilot(world());
    const Vector3 funnelSide = gate->transform()->forward();
    ASSERT_TRUE(pilot.FlyThroughGate(gate->transform(), funnelSide, 120));
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], trigger);
    // Out the far side.
    EXPECT_LT(Vector3::Dot(ship->position() - gate->transform()->position(), funnelSide), -200);
}

}  // namespace
