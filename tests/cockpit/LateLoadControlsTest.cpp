#include <gtest/gtest.h>

#include "cockpit/controls/LateLoadControls.h"
#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/input/InputSystem.h"
#include "platform/input/XRInputDevices.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace {

using SC = ShipControl;

class LateLoadControlsTest : public test::StartupTest {};

// The headset's controllers are off at the start: the motion bindings wait, and are found within a
// second of real time of the right controller connecting; the left hand's keep waiting.
TEST_F(LateLoadControlsTest, BindingsWaitingForAControllerAreFoundOnceItConnects) {
    NewWorld();
    plat::Headset::Get().SimulateHeadset(true);
    plat::InputSystem::Current().SetJoystickNames({});
    NextFrame();
    Config::Init();
    ShipControlData& fire = *(*Config::xrControlDataByEnum)[size_t(SC::PrimaryFire)];
    ASSERT_TRUE(fire.awaitingController);
    plat::GameObject::Create("Late")->AddComponent<LateLoadControls>();
    Seconds(1.5f);
    EXPECT_TRUE(fire.awaitingController);

    plat::XRInputDevice right = plat::XRInputDevices::ConnectTouchController(plat::XRHandedness::Right);
    Seconds(1.1f);
    EXPECT_FALSE(fire.awaitingController);
    plat::XRInputDevices::SetFeatureValue(right, "Trigger", 1.0f);
    NextFrame();
    EXPECT_TRUE(fire.GetKey());
    EXPECT_TRUE(LateLoadControls::TryLoad()) << "the left controller's bindings still wait";
}

}  // namespace
