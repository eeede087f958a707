// The shipped fly-by: in the gas giant's fight the allied freighter passes up the left of the
// fight, carried by its pivot, and leaves by its warp-out; it is back for the next pass.
#include <gtest/gtest.h>

#include "flight/drives/WarpDrive.h"
#include "flight/scenery/FlyBy.h"
#include "platform/engine/Essentials.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

using FlyByContentTest = test::WorldTest;

TEST_F(FlyByContentTest, TheGasGiantsFreighterPassesAndWarpsOutAgainAndAgain) {
    ASSERT_TRUE(LoadScene("Gas Giant", 200));
    GameObject* pivot = GameObject::Find("Freighter Fly-by");
    ASSERT_NE(pivot, nullptr);
    FlyBy* flyBy = pivot->GetComponent<FlyBy>();
    ASSERT_NE(flyBy, nullptr);
    const Vector3 start = pivot->transform()->position();
    const float dt = 1.0f / 10;
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        for (int i = 0; i < 1300 && !flyBy->Passing(); ++i) Frames(1, dt);
        ASSERT_TRUE(flyBy->Passing());
        EXPECT_EQ(flyBy->Passes(), pass);
        Frames(1, dt);
        WarpDrive* drive = pivot->GetComponentInChildren<WarpDrive>();
        ASSERT_NE(drive, nullptr);  // the freighter, under the pivot and shown
        Transform* ship = drive->transform();
        Seconds(15, dt);  // half way: the ship went with the pivot
        EXPECT_NEAR((ship->position() - start).z, 1200, 20);
        EXPECT_LT((ship->position() - pivot->transform()->position()).magnitude(), 1.0f);
        Seconds(16, dt);
        EXPECT_FALSE(flyBy->Passing());
        Seconds(3, dt);  // the warp-out is over: the freighter is gone from view
        EXPECT_FALSE(ship->gameObject()->activeInHierarchy());
    }
}

}  // namespace
