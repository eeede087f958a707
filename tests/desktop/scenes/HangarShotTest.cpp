// Docking as the pilot sees it: the window's picture from the cockpit while hangar 1's tractor
// beams carry the ship in, checked by its pixels (the beams, the green guide lamps, the bay).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/scenes/WindowShot.h"
#include "flight/PlayerSingleton.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionUtils.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/xr/Headset.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using namespace plat;

namespace {

constexpr int kW = 640, kH = 360;

class HangarShotTest : public test::MissionsTest {
protected:
    void SetUp() override {
        test::WindowShot::Open(world(), kW, kH);
        if (IsSkipped() || HasFatalFailure()) return;
        InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        SceneManager::SetBuildTimeSlice(1e6);
    }
    ~HangarShotTest() override { InputState::ReleaseAll(); }

    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) { shot_.Read(world(), keep); }
    // Pixels of the columns x0..x1 above the dashboard that pass `test` (the gauges and screens
    // below it have blues and greens of their own).
    template <class F>
    int Count(F test, int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < shot_.height() * 5 / 8; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = shot_.Pixel(x, y);
                n += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
            }
        }
        return n;
    }

    test::WindowShot shot_;
};

TEST_F(HangarShotTest, FromTheCockpitTheBeamsHoldTheShipInTheLitBay) {
    Mission* m = AddMission("Home", 0, [](Mission* mm) { MissionUtils::AddDockingStage(mm, false); });
    ASSERT_NE(registry().StartMission(m), nullptr);
    ASSERT_TRUE(WaitForScene("Base"));
    Frames(2);
    HangerDoors* doors = GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
    test::Pilot pilot(world());
    ASSERT_TRUE(pilot.FlyIntoHangar(GameObject::Find("Station/Hangar 1")->transform(), {0, 0, -1}, 120,
                                    [doors] { return doors->IsOpen(); }));
    // The beams at full width, the ship held just inside the mouth.
    Seconds(0.7f);
    Capture("hangar-docking.png");

    // The tractor beams: cyan (0.35, 0.85, 1) bands, one from each side wall; the guide lamps:
    // unlit green (0.35, 1, 0.45) along the walls.
    auto beam = [](int r, int g, int b) { return b > 150 && g > 110 && b > r + 70 && g > r + 40; };
    auto lamp = [](int r, int g, int b) { return g > 180 && r < 140 && b < 160 && g > b + 40; };
    EXPECT_GT(Count(beam, 0, shot_.width() / 2), 150) << "left beam";
    EXPECT_GT(Count(beam, shot_.width() / 2, shot_.width()), 100) << "right beam";
    EXPECT_GT(Count(lamp, 0, shot_.width()), 30) << "guide lamps";

    // Docked: the beams let go and the docking lights off, the ship turned to face the mouth.
    Seconds(10);
    Capture("hangar-docked.png");
    EXPECT_LT(Count(beam, 0, shot_.width()), 10);
    EXPECT_LT(Count(lamp, 0, shot_.width()), 5);
}

}  // namespace
