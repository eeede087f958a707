#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Essentials.h"

using namespace plat;

namespace {

// A singleton in the game's style: reached through a static name, one per world.
struct Registry {
    static inline PerWorld<int> count{0};
    static inline PerWorld<GameObject*> last{nullptr};
};

class Tally : public Behaviour {
public:
    KORVANE_COMPONENT(Tally)
    void Update() override {
        ++Registry::count;
        Registry::last = gameObject();
        seenTime = Time::time;
    }
    double seenTime = 0;
};

}  // namespace

TEST(Worlds, PeersKeepTheirOwnClocksSingletonsAndObjectsWhenSteppedInTurn) {
    std::vector<std::unique_ptr<World>> peers;
    std::vector<Tally*> tallies;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(std::make_unique<World>());
        // A new world is current until another one is stepped or named.
        tallies.push_back(GameObject::Create("peer")->AddComponent<Tally>());
        Time::timeScale = float(i + 1);
        Application::targetFrameRate = 60 + i;
    }
    World server;
    GameObject::Create("server-only");

    for (int frame = 0; frame < 10; ++frame) {
        for (int i = 0; i < 3; ++i) peers[size_t(i)]->Step(0.01f);
        server.Step(0.01f);
    }
    for (int i = 0; i < 3; ++i) {
        WorldScope scope(*peers[size_t(i)]);
        EXPECT_EQ(Time::frameCount, 10);
        EXPECT_NEAR(Time::time, 0.1 * (i + 1), 1e-6);  // each scaled by its own time scale
        EXPECT_EQ(Registry::count, 10);
        EXPECT_EQ(Registry::last.get(), tallies[size_t(i)]->gameObject());
        EXPECT_EQ(Application::targetFrameRate, 60 + i);
        EXPECT_EQ(World::Current().objectCount(), 1u);
        // The hook read its own world's clock while stepped.
        EXPECT_NEAR(tallies[size_t(i)]->seenTime, 0.1 * (i + 1), 1e-6);
    }
    WorldScope scope(server);
    EXPECT_EQ(Registry::count, 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(Worlds, ANewWorldLeavesTheOthersClockAloneAndTheNewestLiveOneBecomesCurrent) {
    World first;
    first.StepFrames(5, 0.1f);
    {
        World second;
        EXPECT_EQ(&World::Current(), &second);
        EXPECT_EQ(Time::frameCount, 0);
        second.Step(0.1f);
        // Stepping puts back the world that was current before.
        EXPECT_EQ(&World::Current(), &second);
        WorldScope scope(first);
        EXPECT_EQ(Time::frameCount, 5);
        EXPECT_NEAR(Time::time, 0.5, 1e-6);
    }
    // The current world went away; the one left takes over.
    EXPECT_EQ(&World::Current(), &first);
    EXPECT_EQ(Time::frameCount, 5);
}

TEST(Worlds, PerWorldValuesAreMadeFromTheirDefaultAndGoWithTheirWorld) {
    static PerWorld<std::vector<int>> list{3, 7};
    {
        World w;
        EXPECT_EQ(list->size(), 3u);
        list->push_back(1);
        EXPECT_EQ(list->size(), 4u);
    }
    World fresh;
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0], 7);
}

TEST(WorldsDeath, CodeOutsideAnyWorldStopsWithAMessageInsteadOfSharingAHiddenOne) {
    EXPECT_DEATH({ [[maybe_unused]] double t = Time::time; }, "No world is current");
}
