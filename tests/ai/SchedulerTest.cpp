/*
 * Checks which AI processes the scheduler runs in each frame, and in what order. Probes append
 * their id to the newest row of a shared log, and a frame's row is compared with the expected ids.
 * High-priority processes run first and in full; the others share eight places a frame, taken in
 * rotation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/AI_Process.h"
#include "ai/AI_RoundRobin.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Records which processes ran in which frame.
struct RunLog {
    // One row per frame. A row must be opened before the frame runs, since probes write to back()
    // and that is undefined on an empty vector.
    std::vector<std::vector<int>> frames;
};

class Probe : public AI_Process {
public:
    KORVANE_COMPONENT(Probe)
    int id = 0;
    bool high = false;
    RunLog* runs = nullptr;
    void ProcessAI() override { runs->frames.back().push_back(id); }
    bool HighPriority() const override { return high; }
};

class SchedulerTest : public test::WorldTest {
protected:
    AI_RoundRobin* MakeScheduler(const char* name = "AI") {
        return GameObject::Create(name)->AddComponent<AI_RoundRobin>();
    }
    // The fields are set before the first frame because a process registers when it starts.
    Probe* MakeProbe(int id, bool high = false) {
        auto* p = GameObject::Create("P" + std::to_string(id))->AddComponent<Probe>();
        p->id = id;
        p->high = high;
        p->runs = &runs;
        return p;
    }
    // One frame, logged on its own line.
    const std::vector<int>& Frame() {
        // The returned reference is valid only until the next row is added, which may move the
        // rows.
        runs.frames.emplace_back();
        Frames(1);
        return runs.frames.back();
    }
    // Both ends of a range are included: {16, 19} and {0, 3} give eight ids.
    static std::vector<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<int> v;
        for (auto [a, b] : ranges)
            for (int i = a; i <= b; ++i) v.push_back(i);
        return v;
    }
    RunLog runs;
};

TEST_F(SchedulerTest, TwentyNormalProcessesRotateEightPerFrameAcrossTheEnd) {
    MakeScheduler();
    for (int i = 0; i < 20; ++i) MakeProbe(i);
    runs.frames.emplace_back();
    Frames(1);  // starts them: they register, and this frame already runs 0-7
    EXPECT_EQ(runs.frames.back(), Ids({{0, 7}}));
    EXPECT_EQ(Frame(), Ids({{8, 15}}));
    EXPECT_EQ(Frame(), Ids({{16, 19}, {0, 3}}));
    EXPECT_EQ(Frame(), Ids({{4, 11}}));
}

TEST_F(SchedulerTest, FewNormalProcessesRunOnceAFrameAndHighPriorityAlways) {
    MakeScheduler();
    for (int i = 0; i < 3; ++i) MakeProbe(i);
    for (int i = 100; i < 110; ++i) MakeProbe(i, true);
    runs.frames.emplace_back();
    Frames(1);
    // With three normal processes the unused places stay empty; none runs twice to fill them.
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Frame(), Ids({{100, 109}, {0, 2}}));
}

TEST_F(SchedulerTest, DisabledEntriesAreSkippedButCountTowardTheBudget) {
    MakeScheduler();
    std::vector<Probe*> p;
    for (int i = 0; i < 12; ++i) p.push_back(MakeProbe(i));
    runs.frames.emplace_back();
    Frames(1);
    p[2]->set_enabled(false);
    p[3]->gameObject()->SetActive(false);  // the object's state does not matter, only the component's
    // Starting at 8, eight places cover 8 to 11 and 0 to 3. Process 2 uses up its place without
    // running, which leaves seven ids, and the next frame starts at 4.
    EXPECT_EQ(Frame(), (std::vector<int>{8, 9, 10, 11, 0, 1, 3}));
    EXPECT_EQ(Frame(), Ids({{4, 11}}));
}

TEST_F(SchedulerTest, RemovalKeepsTheRotationGoingSoTheTailIsNotStarved) {
    MakeScheduler();
    std::vector<Probe*> p;
    for (int i = 0; i < 20; ++i) p.push_back(MakeProbe(i));
    runs.frames.emplace_back();
    Frames(1);  // ran 0-7, next is 8
    Destroy(p[1]->gameObject());
    EXPECT_EQ(Frame(), Ids({{8, 15}}));  // the removal took effect at the end of that frame
    // Ships dying every frame must not keep the rotation at the head of the list.
    Destroy(p[0]->gameObject());
    // With 1 gone, the later entries have moved down one place, so the position must move too;
    // otherwise 16 would be skipped.
    EXPECT_EQ(Frame(), (std::vector<int>{16, 17, 18, 19, 0, 2, 3, 4}));
    Destroy(p[2]->gameObject());
    EXPECT_EQ(Frame(), Ids({{5, 12}}));
}

TEST_F(SchedulerTest, ProcessesThatStartBeforeTheSchedulerRunOnceItExists) {
    MakeProbe(1);
    MakeProbe(2, true);
    runs.frames.emplace_back();
    // Processes wait without a scheduler and without failing.
    Frames(2);
    EXPECT_TRUE(runs.frames.back().empty());
    MakeScheduler();
    // The high-priority one comes first although it was made second.
    EXPECT_EQ(Frame(), (std::vector<int>{2, 1}));
}

TEST_F(SchedulerTest, ASecondSchedulerLogsAndRemovesItself) {
    AI_RoundRobin* first = MakeScheduler();
    AI_RoundRobin* second = MakeScheduler("Extra AI");
    Ref<AI_RoundRobin> secondRef(second);
    Frames(1);
    EXPECT_TRUE(log.Contains("Too many Extra AI"));
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AI_RoundRobin::instance.get(), first);
    // The first scheduler must still accept and run processes after the extra one has gone.
    MakeProbe(1);
    EXPECT_EQ(Frame(), std::vector<int>{1});
}

}  // namespace
