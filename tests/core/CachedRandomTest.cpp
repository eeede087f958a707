/*
 * Checks a component that hands out random vectors and rotations from fixed tables, each read
 * through its own cursor. The tests add the component to a fresh world and then let game time run:
 * after 0.05 s the tables are still unfilled, after 0.15 s they are filled and a cursor moved
 * earlier is back at zero. Reads past the end start over, and only the first component in the
 * world stays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CachedRandom.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class CachedRandomTest : public test::WorldTest {};

TEST_F(CachedRandomTest, EmptyTablesReadAsZeroVectorsAndValidRotationsUntilTheFill) {
    CachedRandom* cr = GameObject::Create("r")->AddComponent<CachedRandom>();
    EXPECT_EQ(CachedRandom::instance, cr);
    Seconds(0.05f);
    EXPECT_FALSE(cr->initialised);
    EXPECT_EQ(cr->inSpheres.GetNext(), (Vector3{}));
    Quaternion q = cr->rots.GetNext();
    EXPECT_FLOAT_EQ(Quaternion::Dot(q, q), 1.0f);  // never a zero quaternion
    Quaternion z = cr->rotsAboutZ.GetNext();
    EXPECT_FLOAT_EQ(Quaternion::Dot(z, z), 1.0f);
}

TEST_F(CachedRandomTest, FillsOnceAfterATenthOfASecondWithValuesOfTheRightKind) {
    CachedRandom* cr = GameObject::Create("r")->AddComponent<CachedRandom>();
    // This early read gives the cursor a chance to leave zero, so the zero found after the fill
    // means a reset.
    cr->onSpheres.GetNext();
    Seconds(0.15f);
    ASSERT_TRUE(cr->initialised);
    EXPECT_EQ(cr->onSpheres.next, 0);  // cursors reset by the fill
    bool anyRotated = false;
    for (int i = 0; i < CachedRandom::MAX_CACHED; ++i) {
        EXPECT_LE(cr->circles.GetNext().magnitude(), 1.0f + 1e-5f);
        EXPECT_LE(cr->inSpheres.GetNext().magnitude(), 1.0f + 1e-5f);
        EXPECT_NEAR(cr->onSpheres.GetNext().magnitude(), 1.0f, 1e-4f);
        Quaternion r = cr->rots.GetNext();
        EXPECT_NEAR(Quaternion::Dot(r, r), 1.0f, 1e-4f);
        // Identity also has length 1, so the check above would accept a table that was never
        // filled.
        anyRotated = anyRotated || r != Quaternion::identity();
        // A whole number of degrees about Z only.
        Vector3 e = cr->rotsAboutZ.GetNext().eulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-2f);
        EXPECT_NEAR(e.y, 0.0f, 1e-2f);
        EXPECT_NEAR(e.z, std::round(e.z), 1e-2f);
    }
    EXPECT_TRUE(anyRotated);
}

TEST_F(CachedRandomTest, The257thReadIsTheFirstAgain) {
    CachedRandom* cr = GameObject::Create("r")->AddComponent<CachedRandom>();
    Seconds(0.15f);
    Vector3 first = cr->inSpheres.GetNext();
    Vector3 second = cr->inSpheres.GetNext();
    EXPECT_NE(first, second);
    // Two reads are done and this loop makes 254 more, 256 in all, so the next one wraps.
    for (int i = 2; i < 256; ++i) cr->inSpheres.GetNext();
    EXPECT_EQ(cr->inSpheres.GetNext(), first);
    cr->inSpheres.GetNext();
    cr->inSpheres.ResetNext();
    EXPECT_EQ(cr->inSpheres.GetNext(), first);
}

TEST_F(CachedRandomTest, ASecondHolderRemovesOnlyItsComponent) {
    CachedRandom* first = GameObject::Create("a")->AddComponent<CachedRandom>();
    GameObject* other = GameObject::Create("b");
    other->AddComponent<CachedRandom>();
    Frames(1);
    EXPECT_EQ(CachedRandom::instance, first);
    EXPECT_EQ(other->GetComponent<CachedRandom>(), nullptr);
    EXPECT_TRUE(other->activeSelf());
}

}  // namespace
