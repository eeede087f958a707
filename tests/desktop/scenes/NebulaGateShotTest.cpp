// The Senria nebula's hyper gate as the window draws it from the cockpit of a pilot just come in
// by warp, checked by its pixels: the gate's grey frame against the violet clouds and sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Enemy.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using test::Rgb;

class NebulaGateShotTest : public test::CockpitShotTest {};

TEST_F(NebulaGateShotTest, TheGateFrameStandsGreyAgainstTheNebula) {
    ASSERT_TRUE(LoadScene("Hyper Gate in Nebula", 200));
    GameObject* gate = GameObject::Find("Hyper Gate");
    ASSERT_NE(gate, nullptr);
    // On the way in from the warp arrival, 400 out from the mouth and facing it.
    const Vector3 from{0, 0, 400};
    ASSERT_NE(Place(from, from + Vector3{0, 0, -1}), nullptr);
    Frames(12, 0.05f);
    Capture("nebula-gate.png");

    Vector3 s;
    ASSERT_TRUE(Screen(gate->transform()->position(), s));
    // The frame's ring, 41 to 75 out from the middle: a lit grey (about 40, 42, 55 under the
    // nebula's light) where the sky is a dark violet (about 18, 6, 23).
    auto grey = [](Rgb p) {
        const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        return hi > 35 && hi - lo < hi / 2;
    };
    const Vector3 rim = gate->transform()->position() + Vector3{58, 0, 0};
    Vector3 r;
    ASSERT_TRUE(Screen(rim, r));
    EXPECT_GT(Count(r, 3, grey), 10) << "the frame at the mouth's side";
    // And the sky seen through the mouth, between the middle's marker and the ring, is not.
    EXPECT_LT(Count(s + Vector3{0, 10, 0}, 2, grey), 3) << "the way through";
}

}  // namespace
