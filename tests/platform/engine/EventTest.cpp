/*
 * Tests how long event handlers live and how coroutines wait on events. A handler stays until its
 * Subscription goes, its owner object is destroyed or its event ends, and the tests count handlers
 * and calls after each of these. Waiter supplies the routines: each one awaits an event or a scene
 * load, or holds a subscription, and notes its progress in a list of steps. A raise runs plain
 * handlers at once, while an awaiting routine goes on in a later frame, so those tests run frames
 * between raising and checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class EventTest : public test::WorldTest {};

TEST_F(EventTest, SubscriptionRemovesItsHandlerWhenItGoesAndFollowsAMove) {
    Event<int> e;
    std::vector<int> heard;
    {
        Subscription s = e.Add([&](int v) { heard.push_back(v); });
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(e.Count(), 0);

    // Moved into a holder, the handler stays until the holder lets go.
    std::vector<Subscription> holder;
    holder.push_back(e.Add([&](int v) { heard.push_back(10 + v); }));
    // Growing the vector reallocates it and moves the element, so the handler must survive a
    // change of address as well.
    holder.reserve(16);  // the subscription moves again
    e.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 13}));
    holder.clear();
    e.Raise(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 13}));
}

TEST_F(EventTest, ManyHandlersLeavingInAnyOrderKeepTheRestInOrderAndFreeTheirCaptures) {
    Event<int> e;
    std::vector<int> heard;
    // Each handler captures a copy, so the use count tells how many captures are still alive: one
    // here and one per handler.
    auto alive = std::make_shared<int>(0);
    std::vector<Subscription> subs;
    for (int i = 0; i < 40; ++i) subs.push_back(e.Add([&heard, i, alive](int) { heard.push_back(i); }));
    // Every third from the back, then a raise, then more from the front: slots close up lazily.
    for (int i = 39; i >= 0; i -= 3) subs[size_t(i)].Reset();
    EXPECT_EQ(alive.use_count(), 1 + 40 - 14);  // a handler's captures go as it leaves
    e.Raise(0);
    std::vector<int> want;
    for (int i = 0; i < 40; ++i) {
        if ((39 - i) % 3 != 0) want.push_back(i);
    }
    EXPECT_EQ(heard, want);
    // Some of these were reset above, 0 and 3 among them, so resetting a second time must do
    // nothing.
    for (int i = 0; i < 20; ++i) subs[size_t(i)].Reset();
    subs.push_back(e.Add([&heard](int) { heard.push_back(100); }));
    heard.clear();
    e.Raise(0);
    want.erase(std::remove_if(want.begin(), want.end(), [](int i) { return i < 20; }), want.end());
    want.push_back(100);
    EXPECT_EQ(heard, want);
    // Thirteen of the old handlers from 20 upwards remain, and the new one makes 14.
    EXPECT_EQ(e.Count(), int(want.size()));
}

TEST_F(EventTest, SubscriptionOutlivesItsEventAndFollowsAMovedEvent) {
    Subscription s;
    {
        Event<> e;
        s = e.Add([] {});
        EXPECT_TRUE(s.active());
    }
    EXPECT_FALSE(s.active());
    s.Reset();  // the event is gone: nothing to reach (heap-use-after-free otherwise)

    int heard = 0;
    auto from = std::make_unique<Event<>>();
    Subscription t = from->Add([&] { ++heard; });
    // The old event is destroyed right after the move, so the subscription must now reach the new
    // one; its Reset below has to remove the handler there.
    Event<> to = std::move(*from);
    from.reset();
    to.Raise();
    EXPECT_EQ(heard, 1);
    t.Reset();
    to.Raise();
    EXPECT_EQ(heard, 1);
}

TEST_F(EventTest, OwnedHandlerIsSkippedAndDroppedOnceItsOwnerIsDestroyed) {
    Event<> e;
    GameObject* owner = GameObject::Create("owner");
    GameObject* other = GameObject::Create("other");
    std::vector<std::string> heard;
    // No subscription is kept for these two: with an owner given, the handler's life follows that
    // object instead.
    e.Add(owner, [&] { heard.push_back("owner"); });
    e.Add(other, [&] { heard.push_back("other"); });
    e.Raise();
    Destroy(owner);
    Frames(1);
    EXPECT_EQ(e.Count(), 1);
    e.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"owner", "other", "other"}));
}

// Carries the routines under test; steps records how far each came and with which values.
class Waiter : public Behaviour {
public:
    KORVANE_COMPONENT(Waiter)
    std::vector<std::string> steps;
    Event<> ping;
    Event<int, std::string> pair;
    Event<const std::string&> text;

    Routine AwaitEvents() {
        co_await ping;
        steps.push_back("ping");
        // An event with several arguments is awaited as one value that unpacks into them, while an
        // event with one argument gives that argument itself.
        auto [n, s] = co_await pair;
        steps.push_back(std::to_string(n) + s);
        std::string t = co_await text;  // a copy: the raised reference is gone by now
        steps.push_back(t);
    }
    Routine HoldSubscription(Event<int>& e) {
        // The subscription is a local of the coroutine, so it lives in its frame. The long wait
        // keeps the frame alive until something stops the routine, and only then does the handler
        // go.
        Subscription sub = e.Add([this](int v) { steps.push_back("held " + std::to_string(v)); });
        co_await Wait::Seconds(100);
    }
    Routine AwaitThenWrite(Event<int>& e) {
        int v = co_await e;
        steps.push_back("woke " + std::to_string(v));
    }
    Routine AwaitLoad(const std::string& scene) {
        auto op = SceneManager::LoadSceneAsync(scene);
        // The operation is kept in a local because its failed flag is read after the wait.
        co_await op;
        steps.push_back(std::string("loaded ") + (op->failed ? "failed" : "ok") + " " +
                        std::to_string(Time::frameCount));
    }
};

TEST_F(EventTest, RoutineResumesAfterTheNextRaiseWithItsArguments) {
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->AwaitEvents());
    Frames(2);
    EXPECT_TRUE(w->steps.empty());
    // The raise only marks the routine to go on; it does not run inside the call. It therefore is
    // not yet waiting for pair on the next line and misses the 7.
    w->ping.Raise();
    w->pair.Raise(7, "up");  // before the routine waits for it: missed
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"ping"}));
    w->pair.Raise(8, "x");
    w->pair.Raise(9, "y");  // only the first raise counts
    Frames(1);
    {
        std::string s = "word";
        // The string is gone before the next frame, so the waiting side must have stored its own
        // copy during the raise.
        w->text.Raise(s);
    }
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"ping", "8x", "word"}));
    // Each await takes its handler away once it has fired, so nothing is left behind on the three
    // events.
    EXPECT_EQ(w->ping.Count() + w->pair.Count() + w->text.Count(), 0);
}

// A stopped routine's frame is freed; a handler left pointing into it would be written through
// by the next raise (heap-use-after-free under ASan).
TEST_F(EventTest, StoppedRoutineLeavesNoHandlerIntoItsFrame) {
    Event<int> e;
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    RoutineHandle held = w->StartCoroutine(w->HoldSubscription(e));
    RoutineHandle waiting = w->StartCoroutine(w->AwaitThenWrite(e));
    // The held handler runs during the raise, while the awaiting routine adds its step only in the
    // next frame.
    e.Raise(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"held 1"}));
    EXPECT_EQ(e.Count(), 1);  // the awaiting routine's handler let go at the raise
    Frames(1);
    EXPECT_EQ(w->steps.back(), "woke 1");

    waiting = w->StartCoroutine(w->AwaitThenWrite(e));
    EXPECT_EQ(e.Count(), 2);
    w->StopCoroutine(held);
    w->StopCoroutine(waiting);
    EXPECT_EQ(e.Count(), 0);
    e.Raise(2);

    // Stopped by deactivation and by destruction too.
    w->StartCoroutine(w->HoldSubscription(e));
    w->StartCoroutine(w->AwaitThenWrite(e));
    w->gameObject()->SetActive(false);
    EXPECT_EQ(e.Count(), 0);
    w->gameObject()->SetActive(true);
    w->StartCoroutine(w->AwaitThenWrite(e));
    Destroy(w->gameObject());
    Frames(1);
    EXPECT_EQ(e.Count(), 0);
    e.Raise(3);
}

TEST_F(EventTest, RoutineAwaitsASceneLoad) {
    test::TempContent content;
    content.Write("scenes/Next.json", R"({"objects": [{"name": "Thing"}]})");
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    // The load replaces the scene, and without this the object would go with it and its routines
    // would stop before they could report.
    DontDestroyOnLoad(w->gameObject());
    w->StartCoroutine(w->AwaitLoad("Next"));
    w->StartCoroutine(w->AwaitLoad("Missing"));
    // Waits at most ten frames, so a load that never finishes fails the size check below and does
    // not hang the test.
    for (int i = 0; i < 10 && w->steps.size() < 2; ++i) Frames(1);
    ASSERT_EQ(w->steps.size(), 2u);
    // The failed load reports first although it was started second. rfind with position 0 compares
    // just the start, because each step ends in a frame number that the test does not fix.
    EXPECT_EQ(w->steps[0].rfind("loaded failed", 0), 0u);
    EXPECT_EQ(w->steps[1].rfind("loaded ok", 0), 0u);
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
}

}  // namespace
