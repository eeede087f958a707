// The warp out of survival's first fight on a flat screen, flown by what the screen shows: the
// destination's marker on the forward view, the HUD's warp line and the Warp tab's button. The
// pilot reads no drive or destination; the test checks the drive only afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <cstdio>

#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/survival/Endless.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/Random.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"
#include "support/UiDriver.h"

namespace {

class WarpByScreenE2ETest : public test::MissionsTest {
protected:
    WarpByScreenE2ETest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        plat::SceneManager::SetBuildTimeSlice(1e6);
        NextFrame();
    }
    ~WarpByScreenE2ETest() override { plat::InputState::ReleaseAll(); }
};

TEST_F(WarpByScreenE2ETest, AfterTheFirstFightThePilotAlignsAndWarpsByTheMarkerTheLineAndTheButton) {
    for (unsigned seed : {22u, 7u}) {
        SCOPED_TRACE(seed);
        plat::Random::InitState(seed);
        Config::SetDifficulty(0);
        ASSERT_TRUE(LoadScene(Config::menuScene));
        NextFrame();
        test::UiDriver ui(world());
        ASSERT_TRUE(ui.Click("Menu Canvas/Missions/Survival"));
        ASSERT_TRUE(WaitForScene(Endless::SceneFor(0), 800));
        test::Pilot pilot(world());
        for (int i = 0; i < 72 * 5 && !test::Pilot::NearestEnemy(); ++i) Frames(1);
        // While the fight is on there is nowhere to go, and the line says nothing.
        EXPECT_EQ(test::Pilot::WarpLine(), "");
        ASSERT_TRUE(pilot.FightAll(240));
        Seconds(1.5f);

        const double from = plat::Time::time;
        const bool warped = pilot.AlignAndWarp(90);
        std::string seen;
        for (const auto& l : pilot.warpLinesSeen) seen += l + " | ";
        ASSERT_TRUE(warped) << seen << " after " << plat::Time::time - from << " s";
        std::printf("[ warp     ] seed %u: %s in %.0f s\n", seed, seen.c_str(), plat::Time::time - from);
        // What the line told the pilot on the way, in the tab's words.
        auto saw = [&](const std::string& line) {
            return std::find(pilot.warpLinesSeen.begin(), pilot.warpLinesSeen.end(), line) != pilot.warpLinesSeen.end();
        };
        EXPECT_TRUE(saw("Real Space Speed: Insufficient - Activate Cruise Mode"));
        EXPECT_EQ(pilot.warpLinesSeen.back(), "Warp: Ready - press Warp on the nav computer");
        // The marker the pilot flew by was the destination: the nose is on it.
        const WarpDrive* drive = test::Pilot::Ship()->GetComponent<WarpDrive>();
        const float off = std::acos(std::clamp(
                              plat::Vector3::Dot(test::Pilot::Ship()->transform()->forward(), drive->destination),
                              -1.0f, 1.0f)) * 57.29578f;
        EXPECT_LT(off, WarpDrive::maxAlignmentToDestination);
        ASSERT_TRUE(WaitForScene("In Warp"));
        ASSERT_TRUE(WaitForScene(Endless::SceneFor(1), 800));
        EXPECT_EQ(registry().CurrentStage()->id, 3);
        registry().ClearCurrentMission();
    }
}

}  // namespace
