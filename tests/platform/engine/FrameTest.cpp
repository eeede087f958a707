/*
 * Drives the world frame by frame and checks what is left behind: hook counts and order, fixed
 * steps, the clock and the log of a failed hook. Small behaviours record their calls in counters
 * or in a vector the test owns, reached through a raw pointer that must be set before the first
 * recorded call. The event, message and lookup tests step no frame, since those calls take effect
 * at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Counter : public Behaviour {
public:
    KORVANE_COMPONENT(Counter)
    int fixed = 0, updates = 0, late = 0;
    std::vector<int> fixedPerFrame;
    // Null in tests that only count, and the hooks then skip the recording.
    std::vector<std::string>* order = nullptr;
    void FixedUpdate() override {
        ++fixed;
        if (order) order->push_back("fixed");
    }
    void Update() override {
        ++updates;
        if (order) order->push_back("update");
    }
    void LateUpdate() override {
        ++late;
        if (order) order->push_back("late");
    }
};

class Thrower : public Behaviour {
public:
    KORVANE_COMPONENT(Thrower)
    void Update() override { throw std::runtime_error("bad update"); }
};

class NoHooks : public Behaviour {};

class Spawnable : public Behaviour {
public:
    KORVANE_COMPONENT(Spawnable)
    std::vector<std::string>* got = nullptr;
    // Uses got without a null test, so an object needs its list before a message reaches it.
    void OnSpawned() { got->push_back(gameObject()->name()); }
};
RegisterType<Spawnable> regSpawnable("FrameSpawnable", [](TypeBuilder<Spawnable>& t) {
    t.Bind("OnSpawned", &Spawnable::OnSpawned);
});

using FrameTest = test::WorldTest;

TEST_F(FrameTest, FixedStepsAccumulateAcrossUnevenFrames) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    struct Case {
        float dt;
        // A running total, not the steps of one frame: the 0.05 s frame joins the 0.01 s left
        // over, and 0.06 s gives three steps, taking the total from 1 to 4.
        int expectedTotal;
    };
    // 0.02 s fixed step: 0.015 -> 0, 0.015 -> 1 (0.03), 0.05 -> 3 (0.08), 0.001 -> 3, 0.039 -> 6 (0.12)
    const Case cases[] = {{0.015f, 0}, {0.015f, 1}, {0.05f, 4}, {0.001f, 4}, {0.039f, 6}};
    for (const Case& k : cases) {
        world().Step(k.dt);
        EXPECT_EQ(c->fixed, k.expectedTotal) << "after a frame of " << k.dt;
    }
    // Fixed steps follow scaled time: unscaled, the 0.1 s frame below would add five steps.
    Time::timeScale = 0;
    world().Step(0.1f);
    EXPECT_EQ(c->fixed, 6);
}

TEST_F(FrameTest, PhasesRunInFrameOrder) {
    std::vector<std::string> order;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->order = &order;
    // Exactly one fixed step long, so each phase shows up once in the list.
    world().Step(0.02f);
    // Started before the fixed steps: a new object misses none of its physics steps.
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "late"}));
    order.clear();
    world().Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST_F(FrameTest, FailingUpdateIsContainedAndOthersStillRun) {
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* c = GameObject::Create("good")->AddComponent<Counter>();
    Frames(3);
    EXPECT_EQ(c->updates, 3);
    // One entry per frame: a throwing component is not switched off, and its next Update is tried
    // again.
    EXPECT_EQ(log.Count("bad update in Thrower.Update on 'bad'"), 3);
}

TEST_F(FrameTest, TimeAdvancesScaledAndUnscaled) {
    Time::timeScale = 0.5f;
    Frames(10, 0.1f);
    // Ten frames of 0.1 s at half scale give 0.5 s of game time against 1.0 s unscaled.
    EXPECT_NEAR(Time::time, 0.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime, 1.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime, 0.05f, 1e-7);
    EXPECT_EQ(Time::frameCount, 10);
}

TEST_F(FrameTest, EventsAllowChangesDuringRaiseAndStopAtAFailure) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared ahead of the first handler, whose lambda captures both by reference; second is
    // filled in before the raise.
    Subscription second, late;
    Subscription first = e.Add([&](int v) {
        seen.push_back("a" + std::to_string(v));
        second.Reset();                                      // removed during the raise: does not run
        late = e.Add([&](int) { seen.push_back("late"); });  // added during the raise: next time
    });
    second = e.Add([&](int) { seen.push_back("b"); });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1"}));
    seen.clear();
    Event<> f;
    f.AddPermanent([] { throw std::runtime_error("handler failed"); });
    f.AddPermanent([&] { seen.push_back("after"); });
    // The exception stays inside Raise, which reports it through its result and the log.
    EXPECT_FALSE(f.Raise());
    EXPECT_TRUE(seen.empty());  // the rest of the slot is skipped
    EXPECT_TRUE(log.Contains("handler failed"));
}

TEST_F(FrameTest, MessagesReachObjectAndSubtree) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* hidden = GameObject::Create("hidden");
    child->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(root->transform());
    hidden->SetActive(false);
    std::vector<std::string> got;
    for (GameObject* g : {root, child, hidden}) g->AddComponent<Spawnable>()->got = &got;
    root->SendMessage("OnSpawned");
    EXPECT_EQ(got, (std::vector<std::string>{"root"}));
    got.clear();
    // The parent comes before its child, and the inactive object is passed over although it has
    // the component.
    root->BroadcastMessage("OnSpawned");
    EXPECT_EQ(got, (std::vector<std::string>{"root", "child"}));
}

TEST_F(FrameTest, LookupsSeeActiveObjectsOnly) {
    GameObject* a = GameObject::Create("ship");
    a->set_tag("Player");
    GameObject* b = GameObject::Create("turret");
    b->transform()->SetParent(a->transform());
    b->AddComponent<Counter>();
    EXPECT_EQ(GameObject::Find("ship/turret"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_NE(a->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 1u);
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("turret"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Counter>(), nullptr);
    // The argument true lets the search include inactive objects.
    EXPECT_NE(a->GetComponentInChildren<Counter>(true), nullptr);
    // The upward search begins at the object itself, so it finds b's own component.
    EXPECT_EQ(b->GetComponentInParent<Counter>(true), b->GetComponent<Counter>());
}

}  // namespace
