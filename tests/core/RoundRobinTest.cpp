#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RoundRobin.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Member : public Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(Member)
    int updates = 0;
    std::vector<std::string>* heard = nullptr;
    void UpdateRR() override {
        ++updates;
        if (heard) heard->push_back(gameObject()->name());
    }
};

class RoundRobinTest : public test::WorldTest {
protected:
    Member* Make(bool enabled = true) {
        Member* m = GameObject::Create("m")->AddComponent<Member>();
        m->set_enabled(enabled);
        return m;
    }
    std::vector<int> Updates(const std::vector<Member*>& ms) {
        std::vector<int> out;
        for (Member* m : ms) out.push_back(m->updates);
        return out;
    }
};

TEST_F(RoundRobinTest, EachMemberGetsAtMostOneTurnPerProcessingFrame) {
    struct Case {
        const char* name;
        std::vector<bool> enabled;
        int perFrame;
        std::vector<int> afterOneFrame;
        std::vector<int> afterTwoFrames;
    };
    const Case cases[] = {
        {"shorter than the turns", {true, true, true}, 5, {1, 1, 1}, {2, 2, 2}},
        // A disabled member must not let its neighbour run again in the same frame.
        {"disabled neighbour", {true, false}, 5, {1, 0}, {2, 0}},
        {"disabled first", {false, true}, 5, {0, 1}, {0, 2}},
        {"longer continues where it stopped",
         {true, true, true, true, true, true, true},
         5,
         {1, 1, 1, 1, 1, 0, 0},
         {2, 2, 2, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundRobin::InstanceList<Member> list(c.perFrame, 1);
        std::vector<Member*> ms;
        for (bool e : c.enabled) {
            ms.push_back(Make(e));
            list.Add(ms.back());
        }
        list.Step();
        EXPECT_EQ(Updates(ms), c.afterOneFrame);
        list.Step();
        EXPECT_EQ(Updates(ms), c.afterTwoFrames);
    }
}

TEST_F(RoundRobinTest, ProcessesEveryNthFrameFromItsFirstFrameAndSkipsDestroyedMembers) {
    RoundRobin::InstanceList<Member> list(1, 4);
    Member* a = Make();
    Member* gone = Make();
    list.Add(a);
    list.Add(gone);
    DestroyImmediate(gone->gameObject());
    list.StartList(1);  // frame counter starts at 1 of 4
    EXPECT_EQ(a->updates, 1);
    std::vector<int> seen;
    for (int f = 0; f < 8; ++f) {
        list.Step();
        seen.push_back(a->updates);
    }
    // Processing frames 3 and 7: the first turn goes to a, the second is used up by the gone one.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2, 2, 2, 2, 2}));
    for (int f = 0; f < 4; ++f) list.Step();
    EXPECT_EQ(a->updates, 3);
}

TEST_F(RoundRobinTest, RemovalResetsTheRotationAndLateMembersWaitForTheirTurn) {
    RoundRobin::InstanceList<Member> list(1, 1);
    Member* a = Make();
    Member* b = Make();
    Member* c = Make();
    list.Add(a);
    list.Add(b);
    list.StartList(0);
    Member* late = Make();
    list.Add(late);  // after the start: no initial update
    EXPECT_EQ(Updates({a, b, late}), (std::vector<int>{1, 1, 0}));
    list.Step();  // a
    list.Step();  // b
    list.Add(c);
    list.Remove(b);  // back to the first member
    EXPECT_EQ(list.currentIndex, 0);
    list.Step();  // a
    list.Step();  // late
    list.Step();  // c
    EXPECT_EQ(Updates({a, b, late, c}), (std::vector<int>{3, 2, 1, 1}));
}

TEST_F(RoundRobinTest, SchedulerStartsItsListsOneSecondAfterItStarts) {
    GameObject* go = GameObject::Create("rr");
    RoundRobin* rr = go->AddComponent<RoundRobin>();
    EXPECT_EQ(RoundRobin::instance, rr);
    GameObject* other = GameObject::Create("rr2");
    other->AddComponent<RoundRobin>();
    Frames(1);
    EXPECT_EQ(RoundRobin::instance, rr);
    EXPECT_EQ(other->GetComponent<RoundRobin>(), nullptr);  // only the component went
    EXPECT_EQ(rr->billboardChildren.processEveryNFrames, 4);
    EXPECT_EQ(rr->billboardLaub.processEveryNFrames, 2);
    EXPECT_EQ(rr->animateSpriteSheet.processPerFrame, 5);
    Seconds(0.9f);
    EXPECT_FALSE(rr->started);
    Seconds(0.2f);
    EXPECT_TRUE(rr->started);
    // billboardLaub processes on the first frame after the start, billboardChildren on the fourth.
    EXPECT_EQ(rr->billboardLaub.frameCount, 1);
    EXPECT_EQ(rr->billboardChildren.frameCount, 0);
    Destroy(go);
    Frames(1);
    EXPECT_EQ(RoundRobin::instance, nullptr);
}

// Members on the scheduler's own four lists, stepped by its frames: the initial round at the
// start, then each list's share in the order children, laub, sprite sheets, occlusion checks.
TEST_F(RoundRobinTest, TheSchedulerStepsItsListsFrameByFrame) {
    RoundRobin* rr = GameObject::Create("rr")->AddComponent<RoundRobin>();
    std::vector<std::string> heard;
    auto member = [&](const char* name) {
        Member* m = GameObject::Create(name)->AddComponent<Member>();
        m->heard = &heard;
        return m;
    };
    // The lists take their members through the interface; the member types come with their Parts.
    auto join = [](auto& list, Member* m) { list.activeObjects.push_back({Ref<Component>(m), m}); };
    join(rr->billboardChildren, member("kids"));
    join(rr->billboardLaub, member("laub1"));
    join(rr->billboardLaub, member("laub2"));
    for (const char* n : {"s1", "s2", "s3", "s4", "s5", "s6"}) join(rr->animateSpriteSheet, member(n));
    join(rr->meshOcclusionChecks, member("m1"));
    Member* gone = member("gone");
    join(rr->meshOcclusionChecks, gone);
    DestroyImmediate(gone->gameObject());

    int frames = 0;
    while (!rr->started && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(rr->started);
    EXPECT_NEAR(frames / 72.0, 1.0, 2.0 / 72);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"kids", "laub1", "laub2", "s1", "s2", "s3", "s4", "s5", "s6", "m1"}));

    const std::vector<std::vector<std::string>> expected = {
        {"laub1", "s1", "s2", "s3", "s4", "s5", "m1"},
        {"s6", "s1", "s2", "s3", "s4"},  // the destroyed occlusion check uses up its turn
        {"laub2", "s5", "s6", "s1", "s2", "s3", "m1"},
        {"kids", "s4", "s5", "s6", "s1", "s2"},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1) + " after the start");
        heard.clear();
        Frames(1);
        EXPECT_EQ(heard, expected[f]);
    }
}

}  // namespace
