// Fly-bys: a pass of 1000 units at 100 units/s shows its ships for 10 s and pauses 20 to 40 s
// between passes; switched off mid-pass the ships go at once; ships that warp out come back for
// the next pass whether the warp-out destroyed or disabled them; every ship of a formation
// warps; a pass in progress allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "flight/drives/WarpDrive.h"
#include "flight/scenery/FlyBy.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class FlyByTest : public test::WorldTest {
protected:
    // A pivot at (5, 0, 100) heading along +x, with `ships` children at rest.
    FlyBy* MakeFlyBy(int ships, bool withDrives, void (*configure)(FlyBy&)) {
        pivot = GameObject::Create("Fly-by");
        pivot->transform()->set_position({5, 0, 100});
        pivot->transform()->set_rotation(Quaternion::Euler({0, 90, 0}));
        pivot->SetActive(false);  // fields are set before it wakes, as a scene does
        for (int i = 0; i < ships; ++i) {
            GameObject* s = GameObject::Create("Ship");
            s->transform()->SetParent(pivot->transform(), false);
            if (withDrives) {
                s->AddComponent<Rigidbody>()->set_useGravity(false);
                s->AddComponent<WarpDrive>();
            }
        }
        FlyBy* f = pivot->AddComponent<FlyBy>();
        configure(*f);
        pivot->SetActive(true);
        return f;
    }
    bool Shown() const {
        for (Transform* c : pivot->transform()->children())
            if (!c->gameObject()->activeSelf()) return false;
        return pivot->transform()->childCount() > 0;
    }
    GameObject* pivot = nullptr;
};

TEST_F(FlyByTest, DefaultsShowTheShipsTenSecondsAndPauseTwentyToFortyBetweenPasses) {
    FlyBy* f = MakeFlyBy(2, false, [](FlyBy&) {});
    const float dt = 1.0f / 20.0f;
    const Vector3 start = pivot->transform()->position();
    std::vector<double> shownAt, hiddenAt;
    bool was = Shown();
    EXPECT_FALSE(was);  // not immediate: hidden from the start
    float farthest = 0;
    for (double t = 0; t < 200; t += dt) {
        Frames(1, dt);
        const bool now = Shown();
        if (now && !was) {
            shownAt.push_back(Time::time);
            EXPECT_LT((pivot->transform()->position() - start).magnitude(), 0.01f);
        }
        if (!now && was) hiddenAt.push_back(Time::time);
        if (now) farthest = std::max(farthest, (pivot->transform()->position() - start).magnitude());
        was = now;
    }
    ASSERT_GE(hiddenAt.size(), 3u);
    ASSERT_GE(shownAt.size(), hiddenAt.size());
    EXPECT_GE(shownAt[0], 20.0);
    EXPECT_LE(shownAt[0], 40.0 + 2 * dt);
    std::vector<double> pauses;
    for (size_t i = 0; i < hiddenAt.size(); ++i) {
        EXPECT_NEAR(hiddenAt[i] - shownAt[i], 10.0, 2 * dt) << "pass " << i;
        if (i + 1 < shownAt.size()) pauses.push_back(shownAt[i + 1] - hiddenAt[i]);
    }
    for (double p : pauses) {
        EXPECT_GE(p, 20.0 - dt);
        EXPECT_LE(p, 40.0 + 2 * dt);
    }
    ASSERT_GE(pauses.size(), 2u);
    EXPECT_NE(pauses[0], pauses[1]);  // drawn afresh for every pause
    // The pass runs along the pivot's own forward axis (+x here), its length and no further.
    EXPECT_NEAR(farthest, 1000.0f, 100.0f * dt + 0.01f);
    EXPECT_EQ(f->Passes(), int(shownAt.size()));
}

TEST_F(FlyByTest, SwitchedOffMidPassTheShipsGoAtOnceAndComeBackAfterAPauseUnlessImmediate) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        FlyBy* f = MakeFlyBy(1, false, [](FlyBy& b) { b.immediate = true; });
        Frames(72);  // a second into the first pass
        ASSERT_TRUE(f->Passing());
        ASSERT_TRUE(Shown());
        f->set_enabled(false);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(f->Passing());
        const Vector3 stoppedAt = pivot->transform()->position();
        Frames(10);
        EXPECT_EQ(pivot->transform()->position(), stoppedAt);  // the pass stopped too
        f->immediate = immediate;
        f->set_enabled(true);
        Frames(2);
        EXPECT_EQ(Shown(), immediate);
        if (!immediate) {
            Seconds(19.5f);
            EXPECT_FALSE(Shown());
            Seconds(21);
            EXPECT_TRUE(Shown());
        }
        DestroyImmediate(pivot);
    }
}

struct WarpCase {
    WarpDrive::WarpOutAction action;
    bool disableBetween;
};

TEST_F(FlyByTest, ShipsThatWarpOutAreBackForEveryLaterPass) {
    test::TempContent content;
    content.Write("templates/Passer.json", R"({"name": "Passer", "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "WarpDrive"}]})");
    for (WarpCase c : {WarpCase{WarpDrive::WarpOutAction::Destroy, true}, WarpCase{WarpDrive::WarpOutAction::Destroy, false},
                       WarpCase{WarpDrive::WarpOutAction::Disable, true}, WarpCase{WarpDrive::WarpOutAction::Disable, false}}) {
        SCOPED_TRACE(testing::Message() << "action " << int(c.action) << " hide between " << c.disableBetween);
        static WarpCase current;
        current = c;
        FlyBy* f = MakeFlyBy(0, false, [](FlyBy& b) {
            b.resourceName = "Passer";
            b.immediate = true;
            b.warpOut = true;
            b.warpOutAction = current.action;
            b.disableBetweenFlyBys = current.disableBetween;
            b.distance = 50;  // half-second passes
            b.minTimeBetweenFlybys = 3;
            b.maxTimeBetweenFlybys = 4;
        });
        for (int pass = 1; pass <= 3; ++pass) {
            for (int i = 0; i < 72 * 6 && f->Passes() < pass; ++i) Frames(1);
            ASSERT_EQ(f->Passes(), pass);
            Frames(1);
            ASSERT_EQ(pivot->transform()->childCount(), 1);
            Transform* ship = pivot->transform()->GetChild(0);
            EXPECT_TRUE(ship->gameObject()->activeInHierarchy()) << "pass " << pass;
            // Back at the pivot, carried by it, and not still flying off from the last warp.
            EXPECT_LT(ship->localPosition().magnitude(), 1.0f);
            for (int i = 0; i < 72 && f->Passing(); ++i) Frames(1);
            ASSERT_FALSE(f->Passing());
            Seconds(0.3f);
            EXPECT_GT(ship->localPosition().magnitude(), 5.0f);  // hurled forward by the warp-out
        }
        DestroyImmediate(pivot);
        Frames(1);
    }
}

TEST_F(FlyByTest, EveryShipOfAFormationWarpsOut) {
    FlyBy* f = MakeFlyBy(3, true, [](FlyBy& b) {
        b.immediate = true;
        b.warpOut = true;
        b.disableBetweenFlyBys = false;
        b.distance = 50;
    });
    for (Transform* c : pivot->transform()->children()) c->GetComponent<Rigidbody>()->set_isKinematic(true);
    Seconds(0.6f);
    EXPECT_FALSE(f->Passing());
    Seconds(2.5f);
    for (Transform* c : pivot->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(FlyByTest, APassInProgressAllocatesNothing) {
    FlyBy* f = MakeFlyBy(2, false, [](FlyBy& b) { b.immediate = true; });
    Frames(72);
    const long long before = alloc::Now();
    Frames(360);  // five seconds of the pass
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_TRUE(f->Passing());
}

}  // namespace
