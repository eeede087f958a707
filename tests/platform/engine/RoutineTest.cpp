/*
 * Checks coroutines and delayed calls owned by a component. StartCoroutine runs a routine at once
 * up to its first wait; the world then resumes it in the frame phase or at the time that wait
 * names, and the routine appends to Runner's steps, which the tests compare. Stopping,
 * deactivating or destroying the owner ends its routines, while calls scheduled by name survive a
 * deactivation and end only by running out, by cancelling or with the owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Runner : public Behaviour {
public:
    KORVANE_COMPONENT(Runner)
    std::vector<std::string> steps;
    long long fixedFrame = -1;

    void Tick() { steps.push_back("tick"); }
    void Once() { steps.push_back("once"); }

    Routine GameWait(double s) {
        co_await Wait::Seconds(s);
        steps.push_back("game");
    }
    Routine RealWait(double s) {
        co_await Wait::RealSeconds(s);
        steps.push_back("real");
    }
    Routine FrameWaits() {
        steps.push_back("f0:" + std::to_string(Time::frameCount));
        co_await Wait::NextFrame();
        steps.push_back("f1:" + std::to_string(Time::frameCount));
        co_await Wait::Frames(3);
        steps.push_back("f4:" + std::to_string(Time::frameCount));
    }
    Routine Child(int n) {
        co_await Wait::Frames(n);
        steps.push_back("child");
    }
    Routine Parent() {
        steps.push_back("parent-start");
        // Awaiting starts the child and parks the parent until it ends; both then count as running
        // routines of the same owner.
        co_await Child(2);
        steps.push_back("parent-after-child");
        co_await Child(0);  // a child that waits one frame at least
        steps.push_back("parent-end");
    }
    Routine EndAndFixed() {
        co_await Wait::EndOfFrame();
        steps.push_back("end");
        co_await Wait::FixedStep();
        fixedFrame = Time::frameCount;
        steps.push_back("fixed");
    }
    bool flag = false;
    Routine Conditions() {
        // The condition is looked at again as frames pass, so a change of flag is noticed on a
        // later frame, not at the assignment.
        co_await Wait::Until([this] { return flag; });
        steps.push_back("until");
        co_await Wait::While([this] { return flag; });
        steps.push_back("while");
    }
    Routine ZeroWait() {
        co_await Wait::Seconds(0);
        steps.push_back("zero:" + std::to_string(Time::frameCount));
    }
    // The coroutine keeps the reference, not a copy, so the counter must outlive the routine and
    // must not move in memory.
    Routine Forever(int& resumes) {
        for (;;) {
            co_await Wait::NextFrame();
            ++resumes;
        }
    }
    // Passes through four kinds of wait in each round, so the allocation test covers them all;
    // flag has to stay false or the last wait never ends.
    Routine Phases(int& resumes) {
        for (;;) {
            co_await Wait::FixedStep();
            co_await Wait::EndOfFrame();
            co_await Wait::Seconds(0.01);
            co_await Wait::Until([this] { return !flag; });
            ++resumes;
        }
    }
    Routine Throws() {
        // Puts the throw in a resume made by the frame loop and not inside the StartCoroutine
        // call.
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
};
RegisterType<Runner> regRunner("RoutineRunner", [](TypeBuilder<Runner>& t) {
    // Invoke looks methods up by these strings, and the message for an unknown name lists them.
    // That message also uses the registered name RoutineRunner, where a failing routine is logged
    // under Runner.
    t.Bind("Tick", &Runner::Tick);
    t.Bind("Once", &Runner::Once);
});

// Starts a zero-second wait from its Update, once.
class UpdateStarter : public Behaviour {
public:
    KORVANE_COMPONENT(UpdateStarter)
    Runner* runner = nullptr;
    long long startedAt = -1;
    void Update() override {
        if (startedAt >= 0) return;
        startedAt = Time::frameCount;
        // This component owns the routine, though its body belongs to runner and writes to
        // runner's steps.
        StartCoroutine(runner->ZeroWait());
    }
};

class RoutineTest : public test::WorldTest {
protected:
    // Initialised after the base fixture is constructed, so there is a world to create the object
    // in.
    Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeDoesNot) {
    r->StartCoroutine(r->GameWait(0.5));
    r->StartCoroutine(r->RealWait(0.5));
    Time::timeScale = 0;
    Seconds(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"real"}));
    Time::timeScale = 1;
    // Brings the game wait to 0.4 of its 0.5 s; the second at scale zero added nothing. The next
    // 0.2 s completes it.
    Seconds(0.4f);
    EXPECT_EQ(r->steps.size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, FrameWaitsCountFrames) {
    // Moves the frame count to 1. The first wait then ends in frame 2, and three more frames lead
    // to 5.
    Frames(1);
    r->StartCoroutine(r->FrameWaits());  // runs at once up to its first wait
    Frames(4);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f0:1", "f1:2", "f4:5"}));
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenChildEnds) {
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent-start"}));
    Frames(1);
    EXPECT_EQ(r->steps.size(), 1u);
    Frames(1);
    // The parent goes on in the same frame in which its child ends, with no frame lost between
    // them.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"parent-start", "child", "parent-after-child"}));
    Frames(1);
    EXPECT_EQ(r->steps.back(), "parent-end");
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaits) {
    Time::fixedDeltaTime = 0.02f;
    r->StartCoroutine(r->EndAndFixed());
    EXPECT_TRUE(r->steps.empty());
    // Resumes at the end of frame 1, with 0.01 s towards the next fixed step already accumulated.
    world().Step(0.01f);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"end"}));
    world().Step(0.005f);  // no fixed step yet: 0.015 s accumulated
    EXPECT_EQ(r->steps.size(), 1u);
    // The sum reaches 0.02 s, so the fixed step falls in the third frame.
    world().Step(0.005f);
    EXPECT_EQ(r->steps.back(), "fixed");
    EXPECT_EQ(r->fixedFrame, 3);
}

TEST_F(RoutineTest, UntilAndWhileConditions) {
    r->StartCoroutine(r->Conditions());
    Frames(3);
    EXPECT_TRUE(r->steps.empty());
    r->flag = true;
    // One frame more than the first wait needs, to show that the second one holds while flag is
    // true.
    Frames(2);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"until"}));
    r->flag = false;
    Frames(1);
    EXPECT_EQ(r->steps.back(), "while");
}

TEST_F(RoutineTest, StopByHandleAndOnDeactivation) {
    RoutineHandle h = r->StartCoroutine(r->GameWait(0.1));
    r->StartCoroutine(r->RealWait(0.1));
    r->StopCoroutine(h);
    EXPECT_FALSE(world().routines().IsRunning(h));
    r->gameObject()->SetActive(false);
    Seconds(0.5f);
    // Deactivation ended the routine and didn't pause it: activating the object again brings
    // nothing back, even long after the 0.1 s wait.
    r->gameObject()->SetActive(true);
    Seconds(0.5f);
    EXPECT_TRUE(r->steps.empty());
}

// A mission script writes its sequences as capturing lambdas. Handed over uncalled, the lambda
// moves into the routine, so the captures are read safely after every wait (the called-in-place
// form reads a dead closure at the first resume: stack-use-after-scope under ASan) and go when the
// routine finishes or is stopped.
TEST_F(RoutineTest, ACapturingLambdaRoutineOwnsItsCapturesUntilItEndsOrStops) {
    auto token = std::make_shared<std::string>("kept");
    // Observes the string without keeping it alive. Once token is moved into the lambda below, the
    // routine is the sole owner.
    std::weak_ptr<std::string> finishing = token;
    std::vector<std::string>* steps = &r->steps;
    r->StartCoroutine([token = std::move(token), name = std::string("first"), steps]() -> Routine {
        steps->push_back(name);
        co_await Wait::NextFrame();
        steps->push_back(name + " " + *token);
        // Named, not built inside the co_await: GCC 12 destroys a co_await operand's temporaries
        // twice, and a closure holding a shared_ptr then drops its count below zero.
        Routine child = Routine::Owning([token, steps]() -> Routine {
            co_await Wait::NextFrame();
            steps->push_back("child " + *token);
        });
        co_await child;
        steps->push_back("after child " + *token);
    });
    auto other = std::make_shared<int>(7);
    std::weak_ptr<int> stopping = other;
    // Its 10 s wait outlasts the test's few frames, so only the stop further down can release the
    // capture.
    RoutineHandle h = r->StartCoroutine([other = std::move(other), steps]() -> Routine {
        co_await Wait::Seconds(10);
        steps->push_back("never " + std::to_string(*other));
    });
    EXPECT_EQ(r->steps, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(finishing.expired());
    EXPECT_FALSE(stopping.expired());
    Frames(3);
    EXPECT_EQ(r->steps,
              (std::vector<std::string>{"first", "first kept", "child kept", "after child kept"}));
    EXPECT_TRUE(finishing.expired()) << "the captures go with the finished routine";
    EXPECT_FALSE(stopping.expired());
    // The captures are released inside this call; no frame has to pass.
    r->StopCoroutine(h);
    EXPECT_TRUE(stopping.expired()) << "and with a stopped one";
}

TEST_F(RoutineTest, ZeroSecondWaitStartedInUpdateResumesNextFrame) {
    auto* starter = r->gameObject()->AddComponent<UpdateStarter>();
    starter->runner = r;
    Frames(1);
    ASSERT_EQ(starter->startedAt, 1);
    EXPECT_TRUE(r->steps.empty());
    Frames(1);
    // The wait begins during the Update of frame 1, yet a zero delay doesn't let it resume later
    // in that same frame.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"zero:2"}));
}

TEST_F(RoutineTest, StoppingOneOwnerLeavesTheOthersRoutinesAndSlotsAreReused) {
    std::vector<Runner*> others;
    // Sized up front because each routine holds a reference to its element, and growing the vector
    // would leave those dangling.
    std::vector<int> resumes(20, 0);
    for (int i = 0; i < 20; ++i) {
        others.push_back(GameObject::Create("other")->AddComponent<Runner>());
        others.back()->StartCoroutine(others.back()->Forever(resumes[size_t(i)]));
    }
    int mine = 0;
    RoutineHandle a = r->StartCoroutine(r->Forever(mine));
    r->StartCoroutine(r->Parent());  // a parent and its child, both owned by r
    // Twenty others plus three of r's: the endless one, the parent, and the child it is waiting
    // for.
    EXPECT_EQ(world().routines().Count(), 23u);
    Frames(1);
    r->StopAllCoroutines();
    EXPECT_FALSE(world().routines().IsRunning(a));
    EXPECT_EQ(world().routines().Count(), 20u);
    others[3]->gameObject()->SetActive(false);
    Destroy(others[4]->gameObject());
    Frames(3);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(resumes[3], 1);
    // One resume from the first frame and one from the frame in which the destroy is carried out.
    // The deactivated runner stopped at 1, and an untouched one reaches 4.
    EXPECT_EQ(resumes[4], 2);  // the destroy takes effect at the end of that frame
    EXPECT_EQ(resumes[5], 4);
    // The deactivated and the destroyed owner each took one routine out of the 20.
    EXPECT_EQ(world().routines().Count(), 18u);
    // A freed slot comes back under a new handle: the old one stays stopped.
    RoutineHandle b = r->StartCoroutine(r->Forever(mine));
    EXPECT_TRUE(world().routines().IsRunning(b));
    EXPECT_FALSE(world().routines().IsRunning(a));
    EXPECT_FALSE(a == b);
}

TEST_F(RoutineTest, SteadyTicksAllocateNothing) {
    int resumes = 0;
    std::vector<Runner*> runners;
    for (int i = 0; i < 50; ++i) {
        runners.push_back(GameObject::Create("r")->AddComponent<Runner>());
        runners.back()->StartCoroutine(runners.back()->Forever(resumes));
        runners.back()->StartCoroutine(runners.back()->Phases(resumes));
    }
    GameObject* bystander = GameObject::Create("bystander");
    bystander->AddComponent<Runner>();
    auto frame = [&] {
        bystander->SetActive(!bystander->activeSelf());  // a deactivation with no routines of its own
        Frames(1);
    };
    // Warm-up: containers may still grow here, before the count is taken.
    for (int i = 0; i < 20; ++i) frame();
    const long long before = alloc::Now();
    const int resumedBefore = resumes;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(alloc::Now() - before, 0);
    // The 50 endless routines alone account for 1500 resumes in 30 frames, so a higher number
    // proves that the mixed waits were advancing as well.
    EXPECT_GT(resumes - resumedBefore, 30 * 50);
}

TEST_F(RoutineTest, FailureInsideRoutineIsLoggedAndFrameGoesOn) {
    r->StartCoroutine(r->Throws());
    r->StartCoroutine(r->GameWait(0.05));
    Seconds(0.2f);
    EXPECT_TRUE(log.Contains("boom in Runner.routine on 'runner'"));
    // The other routine of the same owner still finishes its wait, and the owner stays usable.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"game"}));
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByName) {
    r->Invoke("Once", 0.1f);
    r->InvokeRepeating("Tick", 0.0f, 0.25f);
    EXPECT_TRUE(r->IsInvoking("Tick"));
    Seconds(0.6f, 0.01f);  // ticks at 0, 0.25, 0.5
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "tick"), 3);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "once"), 1);
    r->CancelInvoke("Tick");
    EXPECT_FALSE(r->IsInvoking("Tick"));
    // Without the cancel, ticks due at 0.75 and 1.0 s would raise the count.
    Seconds(0.5f);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "tick"), 3);
}

TEST_F(RoutineTest, DelayedCallsOutliveDeactivationEndWithTheOwnerAndCheckTheirNameWhenScheduled) {
    r->InvokeRepeating("Tick", 0.1f, 0.1f);
    r->StartCoroutine(r->GameWait(0.05));
    r->gameObject()->SetActive(false);
    EXPECT_TRUE(r->IsInvoking("Tick"));  // a pause or a pool deactivates; the call goes on
    Seconds(0.25f);
    r->gameObject()->SetActive(true);
    // Ticks at 0.1 and 0.2 s, both while the object was inactive. There is no "game" entry,
    // although its 0.05 s had long passed.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"tick", "tick"}));  // the routine ended with deactivation

    r->Invoke("Nope", 0.0f);
    // An unknown name is refused when it is scheduled, so nothing is left pending.
    EXPECT_FALSE(r->IsInvoking("Nope"));
    EXPECT_TRUE(
        log.Contains("Trying to Invoke method: RoutineRunner.Nope couldn't be called. Callable without "
                     "arguments: Tick(), Once()"));

    GameObject* other = GameObject::Create("other");
    Runner* second = other->AddComponent<Runner>();
    second->Invoke("Once", 0.2f);
    // r is a raw pointer and dangles once the coming frame ends, so the checks after this use
    // second alone.
    Destroy(r->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(second->steps, (std::vector<std::string>{"once"}));
    // A one-time call leaves the pending list after it has run.
    EXPECT_FALSE(second->IsInvoking());
}

}  // namespace
