#include <gtest/gtest.h>

#include <string>

#include "core/RoundRobin.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Member : public Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(Member)
    int updates = 0;
    void UpdateRR() override { ++updates; }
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

}  // namespace
