/*
 * Checks when a behaviour's hooks run as its object is created, activated, disabled and destroyed.
 * Probe writes its hooks other than Update to a trace through a global pointer, which the fixture
 * aims at its own vector for the length of one test. Updates are only counted, so the trace holds
 * nothing but lifecycle steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace plat;

namespace {

std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class Probe : public Behaviour {
public:
    KORVANE_COMPONENT(Probe)
    std::string id = "p";
    // Stays at -1 until Start has run, so a missed Start can't pass for a seen value.
    int seenAtStart = -1;
    int value = 0;
    int updates = 0;
    void Awake() override { Trace(id + ".Awake"); }
    void OnEnable() override { Trace(id + ".OnEnable"); }
    void Start() override {
        seenAtStart = value;
        Trace(id + ".Start");
    }
    void Update() override { ++updates; }
    void OnDisable() override { Trace(id + ".OnDisable"); }
    void OnDestroy() override { Trace(id + ".OnDestroy"); }
};

class LifecycleTest : public test::WorldTest {
protected:
    LifecycleTest() { g_trace = &trace; }
    // Runs before the member vector and the base fixture are destroyed, so a hook called during
    // that teardown finds null and not a dead vector.
    ~LifecycleTest() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, WakeAndEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    // Both hooks have run by the time AddComponent returns; Start is held back for the next frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    p->value = 7;  // set between creation and the next frame: Start must see it
    EXPECT_EQ(p->updates, 0);
    Frames(1);
    EXPECT_EQ(p->seenAtStart, 7);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(trace.back(), "p.Start");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
    // The two frames spent inactive are not made up for.
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateWhileObjectStaysActive) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Frames(2);
    p->set_enabled(false);
    Frames(3);
    // Two updates from before the switch and none from the three frames after it.
    EXPECT_EQ(p->updates, 2);
    EXPECT_TRUE(go->activeInHierarchy());
    p->set_enabled(true);
    Frames(1);
    EXPECT_EQ(p->updates, 3);
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameParentHookFirstAndRefReadsNull) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<Probe>()->id = "parent";
    child->AddComponent<Probe>()->id = "child";
    Frames(1);
    // Drops the creation entries, which were traced under the default id because the ids are
    // assigned after AddComponent.
    trace.clear();
    Ref<GameObject> ref(child);
    Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    // Two passes over the tree: everything is disabled before anything is destroyed, so in
    // OnDestroy the parent's child is already disabled. Destroying the parent takes the child
    // along.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                               "child.OnDestroy"}));
    EXPECT_EQ(world().objectCount(), 0u);
}

}  // namespace
