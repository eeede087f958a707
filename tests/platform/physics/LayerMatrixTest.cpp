/*
 * Checks how layer names become bit masks and which layers collide with each other. Names are
 * turned into numbers by LayerMask, the starting pairs are read back as masks, and
 * CollisionMatrix::FromJson is tried on its own with a small, partly wrong table. The tests that
 * need a world use the physics fixture, while the others work without one.
 */
#include <gtest/gtest.h>

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsFixture.h"
#include <nlohmann/json.hpp>

using namespace phystest;

namespace {

int L(const char* name) { return LayerMask::NameToLayer(name); }

// A layer's number is the position of its bit, so Player at 8 and Enemies at 9 give 256 + 512 =
// 768.
TEST(LayerMaskTest, MasksAndNamesComeFromTheLayerFile) {
    EXPECT_EQ(LayerMask::GetMask("Player", "Enemies"), (1 << 8) | (1 << 9));
    const std::vector<std::string> names = {"BigMass", "MpAlly"};
    EXPECT_EQ(LayerMask::GetMask(names), (1 << 13) | (1 << 21));
    EXPECT_EQ(LayerMask::LayerToName(18), "Ghost");
    EXPECT_EQ(LayerMask::NameToLayer("Collectibles"), 19);
    test::LogCapture log;
    // An unknown name adds no bit and is reported in the log; the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Player", "NoSuchLayer"), 1 << 8);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

// Layers that appear in neither list are simply not checked.
struct MaskCase {
    const char* layer;
    std::vector<const char*> hits;
    std::vector<const char*> misses;
};

TEST_F(PhysicsTest, ProjectileAndShipLayersCollideAsASpaceFightNeeds) {
    const MaskCase cases[] = {
        {"PlayerProjectiles",
         {"Default", "Enemies", "Allies", "Neutral", "BigMass", "EnemyShield", "FlightPath"},
         {"Player", "MpAlly", "PlayerProjectiles", "EnemyProjectiles", "Ghost", "Collectibles", "Reticle", "UI"}},
        {"EnemyProjectiles",
         {"Player", "Allies", "Enemies", "MpAlly", "BigMass", "Neutral"},
         {"EnemyShield", "EnemyProjectiles", "AllyProjectiles", "Ghost", "Collectibles", "Reticle"}},
        {"AllyProjectiles",
         {"Player", "Allies", "Enemies", "MpAlly", "EnemyShield", "BigMass"},
         {"PlayerProjectiles", "Ghost", "Collectibles", "Reticle", "Ignore Raycast"}},
        {"Ghost", {}, {"Default", "Player", "Enemies", "BigMass", "PlayerProjectiles", "Ghost"}},
        {"Reticle", {}, {"Default", "Player", "Enemies", "Reticle"}},
        {"Collectibles", {"Player", "Enemies", "Allies", "MpAlly"}, {"Default", "BigMass", "PlayerProjectiles", "Collectibles"}},
        {"Player", {"Default", "Enemies", "Allies", "BigMass", "Neutral", "MpAlly", "Collectibles", "EnemyProjectiles"},
         {"PlayerProjectiles", "EnemyShield", "Ghost", "Reticle"}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.layer);
        // Bit n of the mask tells whether this layer collides with layer n.
        const int mask = LayerMask::GetCollideMask(L(c.layer));
        for (const char* h : c.hits) EXPECT_TRUE(mask & (1 << L(h))) << h;
        for (const char* m : c.misses) EXPECT_FALSE(mask & (1 << L(m))) << m;
    }
    // A world's matrix can change; the mask follows.
    Physics::IgnoreLayerCollision(L("PlayerProjectiles"), L("Allies"));
    EXPECT_FALSE(LayerMask::GetCollideMask(L("PlayerProjectiles")) & (1 << L("Allies")));
    EXPECT_FALSE(Physics::GetLayerCollisionMask(L("Allies")) & (1 << L("PlayerProjectiles")));
}

// An empty list means colliding with nothing, itself included. A wrong name costs only that name,
// so Collectibles still meets Player.
TEST(CollisionMatrixTest, ListsRestrictBothWaysAndBadNamesAreReported) {
    std::vector<std::string> errors;
    const Json j = Json::parse(R"({"Ghost": [], "Collectibles": ["Player", "Nope"], "Nowhere": [], "Reticle": 3})");
    const CollisionMatrix m = CollisionMatrix::FromJson(j, errors);
    EXPECT_FALSE(m.Collides(L("Ghost"), L("Ghost")));
    EXPECT_FALSE(m.Collides(L("Default"), L("Ghost")));
    EXPECT_TRUE(m.Collides(L("Player"), L("Collectibles")));
    // Enemies has no list of its own, but the Collectibles list leaves it out, and that is enough
    // to rule out the pair.
    EXPECT_FALSE(m.Collides(L("Enemies"), L("Collectibles")));
    EXPECT_TRUE(m.Collides(L("Enemies"), L("Player")));  // unlisted layers collide with all
    EXPECT_TRUE(m.Collides(L("Reticle"), L("Player")));  // its entry was unreadable
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
    EXPECT_NE(errors[1].find("Nowhere"), std::string::npos);
    EXPECT_NE(errors[2].find("Reticle"), std::string::npos);
    // Numbers outside the 32 layers give "no collision". Used as a shift on a 32-bit value, 40 or
    // -1 would be undefined behaviour.
    EXPECT_EQ(m.Mask(40), 0u);
    EXPECT_FALSE(m.Collides(-1, 0));
}

}  // namespace
