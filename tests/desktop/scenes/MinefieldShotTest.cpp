// Campaign mission 12's minefield from the cockpit, checked by its pixels: a mine 120 units
// ahead in the nebula shows its grey body against the violet sky, with the radar's orange mark
// round it, so a pilot looking for it can find it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/scenes/CockpitShotTest.h"
#include "platform/engine/World.h"
#include "platform/engine/scene/Templates.h"

using namespace plat;

namespace {

using test::Rgb;

class MinefieldShotTest : public test::CockpitShotTest {};

TEST_F(MinefieldShotTest, AMineAheadShowsItsGreyBodyAndItsRadarMarkAgainstTheNebula) {
    ASSERT_TRUE(LoadScene("Nebula", 200));
    // Toward the field from the warp arrival, a mine laid ahead and a little above the nose.
    const Vector3 from{0, 0, -1500};
    ASSERT_NE(Place(from, from + Vector3{0, 0, 1}), nullptr);
    GameObject* mine = Instantiate("SpaceMine");
    ASSERT_NE(mine, nullptr);
    const Vector3 at = from + Vector3{0, 10, 120};
    mine->transform()->SetPositionAndRotation(at, Quaternion::identity());
    Frames(12, 0.05f);
    Capture("minefield.png");

    Vector3 s;
    ASSERT_TRUE(Screen(at, s));
    // The body: a neutral grey (about 17 to 70 in each channel) where the nebula's sky is violet,
    // its red and blue well above its green (about 35, 15, 48).
    auto grey = [](Rgb p) { return std::abs(p.r - p.g) < 8 && std::abs(p.b - p.g) < 10; };
    EXPECT_GT(Count(s, 6, grey), 40) << "the mine's body";
    EXPECT_LT(Count(s + Vector3{60, 0, 0}, 6, grey), 5) << "the sky beside it";
    // The radar's orange bracket round it, as the radar marks a mine.
    auto orange = [](Rgb p) { return p.r > 170 && p.g > 80 && p.g < 150 && p.b < 70; };
    EXPECT_GT(Count(s, 14, orange), 4) << "the mine's radar mark";
}

}  // namespace
