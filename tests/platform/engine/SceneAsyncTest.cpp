// Scene loads: built over frames within a time slice, or at the end of the frame for LoadScene.
#include <gtest/gtest.h>

#include <string>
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
    const std::vector<float> expected = {0.225f, 0.45f, 0.675f,
                                         1.0f};  // the last frame builds, resolves, activates
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Four");
}

}  // namespace
