// The seeded asteroid field: the same seed gives the same rocks on every peer, whatever the
// process-wide generator did in between; every rock lies inside the field and keeps clear of
// the others; settings that cannot make a field place nothing and say why.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flight/scenery/AsteroidField.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/Random.h"
#include "platform/physics/SphereCollider.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// A rock's values copied out of its world, so that fields loaded in different worlds can be
// compared side by side.
struct Placed {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

class AsteroidFieldTest : public test::WorldTest {
protected:
    // Both templates have a collider of radius 1, so a rock's scale is also its radius in the
    // checks below. They are written before a test body runs because the scenes refer to them by
    // name.
    AsteroidFieldTest() {
        for (const char* kind : {"Rock A", "Rock B"}) {
            content.Write(std::string("templates/") + kind + ".json",
                          std::string(R"({"name": ")") + kind +
                              R"(", "components": [{"type": "SphereCollider", "radius": 1}]})");
        }
    }
    // The field sits away from the origin, so local and world positions differ and a mix-up
    // between them would show. Numbers are passed on unchecked, which lets the last test write
    // settings such as a count of -1.
    static std::string Scene(int seed, int count, float radius, float minSize, float maxSize) {
        return R"({"objects": [{"name": "Field", "position": [100, 0, 2000], "components": [
            {"type": "AsteroidField", "seed": )" +
               std::to_string(seed) + R"(, "count": )" + std::to_string(count) + R"(, "radius": )" +
               std::to_string(radius) + R"(, "minSize": )" + std::to_string(minSize) + R"(, "maxSize": )" +
               std::to_string(maxSize) + R"(, "rocks": ["Rock A", "Rock B"]}]}]})";
    }
    // Loads the field in `w` and reads back what it placed.
    std::vector<Placed> Load(World& w, const std::string& scene) {
        // The scope makes `w` the current world for the static calls below, such as
        // GameObject::Find, and ends when the function returns.
        WorldScope scope(w);
        content.Write("scenes/Field.json", scene);
        auto op = SceneManager::LoadSceneAsync("Field");
        // Loading runs over several frames, so the world is stepped until it finishes, for 20
        // steps or about 0.28 s at most.
        for (int i = 0; i < 20 && !op->isDone; ++i) w.Step(1.0f / 72.0f);
        EXPECT_TRUE(op->isDone && !op->failed);
        std::vector<Placed> out;
        GameObject* field = GameObject::Find("Field");
        if (!field) return out;
        // Values are relative to the field and listed in child order. The comparisons by index
        // therefore also require the rocks to be created in the same order.
        for (Transform* t : field->transform()->children())
            out.push_back({t->gameObject()->name(), t->localPosition(), t->localRotation(), t->localScale()});
        return out;
    }
    test::TempContent content;
};

TEST_F(AsteroidFieldTest, TheSameSeedPlacesTheSameFieldOnEveryPeer) {
    const std::string scene = Scene(4242, 60, 800, 15, 70);
    World other;
    const std::vector<Placed> mine = Load(world(), scene);
    // The other peer's process-wide generator is somewhere else entirely.
    Random::InitState(99);
    for (int i = 0; i < 1000; ++i) Random::value();
    const std::vector<Placed> theirs = Load(other, scene);
    ASSERT_EQ(mine.size(), 60u);
    ASSERT_EQ(theirs.size(), mine.size());
    int kindA = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].name, theirs[i].name) << i;
        EXPECT_EQ(mine[i].position, theirs[i].position) << i;
        EXPECT_EQ(mine[i].rotation, theirs[i].rotation) << i;
        EXPECT_EQ(mine[i].scale, theirs[i].scale) << i;
        kindA += mine[i].name == "Rock A" ? 1 : 0;
    }
    // An even draw from 60 rocks would give about 30 of each kind; 11 to 49 passes, which only
    // rules out a heavily lopsided choice.
    EXPECT_GT(kindA, 10) << "both templates are drawn";
    EXPECT_LT(kindA, 50);
    // Another seed is another field.
    World third;
    const std::vector<Placed> other2 = Load(third, Scene(4243, 60, 800, 15, 70));
    ASSERT_EQ(other2.size(), mine.size());
    int same = 0;
    for (size_t i = 0; i < mine.size(); ++i) same += other2[i].position == mine[i].position ? 1 : 0;
    EXPECT_EQ(same, 0);
}

TEST_F(AsteroidFieldTest, EveryRockLiesInsideTheFieldAtItsSizeAndClearOfTheOthers) {
    const std::vector<Placed> rocks = Load(world(), Scene(7, 120, 1500, 20, 90));
    ASSERT_EQ(rocks.size(), 120u);
    GameObject* field = GameObject::Find("Field");
    float outermost = 0, smallest = 1e9f, largest = 0;
    for (Transform* t : field->transform()->children()) {
        const float size = t->localScale().x;
        EXPECT_EQ(t->localScale(), (Vector3{size, size, size}));
        // The collider of a unit rock grows with it: what is hit is the size drawn.
        EXPECT_NEAR(t->lossyScale().x * t->gameObject()->GetComponent<SphereCollider>()->radius(), size,
                    1e-3f);
        // Reach is the distance to the rock's far side, not its centre: a rock of size 90 must
        // have its centre within 1410 of the field's to stay inside 1500.
        const float reach = (t->position() - field->transform()->position()).magnitude() + size;
        EXPECT_LE(reach, 1500.01f);
        outermost = std::max(outermost, reach);
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    }
    EXPECT_GE(smallest, 20.0f);
    EXPECT_LE(largest, 90.0f);
    // Spread through the sphere, not bunched at its middle, and over the size range.
    EXPECT_GT(outermost, 1300.0f);
    // Sizes run from 20 to 90, so these two checks ask for at least one rock in the lowest 10 and
    // one in the highest 10 of that range.
    EXPECT_LT(smallest, 30.0f);
    EXPECT_GT(largest, 80.0f);
    for (size_t i = 0; i < rocks.size(); ++i) {
        // Starting at i + 1 visits each pair once. Sizes are radii, so rocks of 20 and 90 must
        // have centres at least 110 apart, less a little for rounding.
        for (size_t j = i + 1; j < rocks.size(); ++j) {
            EXPECT_GE((rocks[i].position - rocks[j].position).magnitude(),
                      rocks[i].scale.x + rocks[j].scale.x - 1e-3f)
                << i << " and " << j << " overlap";
        }
    }
}

TEST_F(AsteroidFieldTest, SettingsThatCannotMakeAFieldPlaceNothingAndSayWhy) {
    struct Case {
        int count;
        float radius, minSize, maxSize;
        const char* why;
    };
    // Each row breaks one rule and keeps the others, so the expected message has a single cause.
    // In the last, a radius of 15 could not hold a rock of size 20.
    const Case cases[] = {
        {-1, 500, 10, 20, "count must be from 0 to 5000"},
        {10, 500, 0, 20, "sizes must be 0 < minSize <= maxSize"},
        {10, 500, 30, 20, "sizes must be 0 < minSize <= maxSize"},
        {10, 15, 10, 20, "radius must be at least maxSize"},
    };
    for (const Case& c : cases) {
        World w;
        // The second and third cases expect the same message, so without clearing, the third could
        // pass on what the second logged.
        log.Clear();
        // Load also expects the scene itself to finish without failing, so bad settings must leave
        // an empty field and not stop the load.
        EXPECT_TRUE(Load(w, Scene(1, c.count, c.radius, c.minSize, c.maxSize)).empty());
        EXPECT_TRUE(log.Contains(std::string("AsteroidField on Field: ") + c.why)) << c.why;
    }
}

}  // namespace
