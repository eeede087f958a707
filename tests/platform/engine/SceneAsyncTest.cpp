// Scene loads: built over frames within a time slice, or at the end of the frame for LoadScene.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class SceneAsyncTest : public test::WorldTest {
protected:
    SceneAsyncTest() {
        content.Write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
        content.Write("scenes/Four.json", R"({"objects": [{"name": "1"}, {"name": "2"}, {"name": "3"},
                                                         {"name": "4", "children": [{"name": "Sub"}]}]})");
    }
    test::TempContent content;
};

TEST_F(SceneAsyncTest, LoadSceneActivatesAtTheEndOfThisFrame) {
    ASSERT_TRUE(LoadScene("A"));
    int loaded = 0;
    auto listening = world().sceneLoaded.Add([&](Scene*) { ++loaded; });
    SceneManager::LoadScene("Four");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Four");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    EXPECT_NE(GameObject::Find("4/Sub"), nullptr);
}

TEST_F(SceneAsyncTest, AsyncLoadBuildsASliceAFrameAndReportsItsShare) {
    ASSERT_TRUE(LoadScene("A"));
    SceneManager::SetBuildTimeSlice(0);  // one top-level object a frame
    const size_t before = world().objectCount();
    auto op = SceneManager::LoadSceneAsync("Four");
    std::vector<float> progress;
    while (!op->isDone && progress.size() < 10) {
        Frames(1);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_EQ(world().objectCount(), before);  // nothing reaches the world half-built
        }
    }
    // The last object's frame also resolves; the scene activates in a frame of its own.
    const std::vector<float> expected = {0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Four");
}

// A large file is parsed off the main thread and its references resolved in slices, yet what the
// player sees is as before: nothing of the new scene until it activates, then all of it at once.
// An operation dropped while its file is still being parsed goes quietly.
TEST_F(SceneAsyncTest, LargeSceneParsesOffTheMainThreadAndAppearsWhole) {
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 3000; ++i) {
        big += (i ? ", " : "") + std::string(R"({"name": "Obj)") + std::to_string(i) +
               R"(", "position": [1, 2, 3], "children": [{"name": "Child"}]})";
    }
    big += "]}";
    ASSERT_GT(big.size(), 128u << 10);
    content.Write("scenes/Big.json", big);
    ASSERT_TRUE(LoadScene("A"));
    const size_t before = world().objectCount();
    auto op = SceneManager::LoadSceneAsync("Big");
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);  // the first frame only hands the file to the worker
    int frames = 1;
    while (!op->isDone && frames < 100000) {
        EXPECT_EQ(world().objectCount(), before);
        EXPECT_EQ(GameObject::Find("Obj0"), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
        if (op->progress == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Big");
    EXPECT_NE(GameObject::Find("Obj0"), nullptr);
    EXPECT_NE(GameObject::Find("Obj2999"), nullptr);
    EXPECT_EQ(world().objectCount(), 6000u);

    // Dropped mid-parse: the world goes away while the worker still reads.
    auto dropped = SceneManager::LoadSceneAsync("Big");
    Frames(1);
    world_.reset();
    dropped.reset();
}

}  // namespace
