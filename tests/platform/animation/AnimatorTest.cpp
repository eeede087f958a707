/*
 * Drives the Animator through small controllers written as JSON and checks its states, callbacks,
 * events and poses, and the errors for bad assets. Make parses a controller and attaches it to a
 * new object; Step then runs frames of 0.25 s, short enough to follow each transition by hand.
 * Behaviours and event receivers append to one global trace, which the fixture points at its own
 * vector, so the order of calls can be compared as a list. AnimatorPoseTest adds a small hierarchy
 * to check transform curves. The last tests load controllers from files, directly and through a
 * scene.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "support/TempContent.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

// Behaviours are created by name from the JSON, so a test has no handle to pass them its vector.
// This pointer is the link between them, and while it is null traces are dropped.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

// Notes each callback with the state's name, which makes the order across two states visible when
// both use it.
struct Tracer : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        Trace("enter:" + std::string(s.name()));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        Trace("update:" + std::string(s.name()));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        Trace("exit:" + std::string(s.name()));
    }
};
// Registers the name during static initialisation, before a test runs, so that "behaviours":
// ["Tracer"] in a controller can be resolved.
RegisterStateBehaviour<Tracer> regTracer("Tracer");

// Throws on entry, to show that one behaviour's exception stops neither the animator nor the
// behaviours listed after it.
struct Failing : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw std::runtime_error("not implemented");
    }
};
RegisterStateBehaviour<Failing> regFailing("Failing");

// Receives animation events and notes when they came.
class EventProbe : public Behaviour {
public:
    KORVANE_COMPONENT(EventProbe)
    void Hit(int n) { Trace("Hit@" + std::to_string(Time::frameCount) + ":" + std::to_string(n)); }
    void Done() { Trace("Done@" + std::to_string(Time::frameCount)); }
};
// Binds the method names as text, because an animation event names its target by the string in
// "function".
RegisterType<EventProbe> regProbe("EventProbe", [](TypeBuilder<EventProbe>& t) {
    t.Bind("Hit", &EventProbe::Hit);
    t.Bind("Done", &EventProbe::Done);
});

class AnimatorTest : public test::WorldTest {
protected:
    AnimatorTest() { g_trace = &trace; }
    // Runs before the trace member and the base fixture are destroyed. A behaviour called during
    // that teardown finds null instead of a vector that is already gone.
    ~AnimatorTest() override { g_trace = nullptr; }

    // Builds the controller from JSON and puts it on a new object together with EventProbe, so
    // that events find their receiver there. A parse error fails the test with its first message.
    // The returned pointer does not own the animator.
    Animator* Make(const char* json) {
        std::vector<std::string> errors;
        auto c = AnimatorController::FromJson("Test", Json::parse(json), errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
        GameObject* go = GameObject::Create("Ship");
        go->AddComponent<EventProbe>();
        auto* a = go->AddComponent<Animator>();
        a->set_controller(c);
        return a;
    }
    static std::string State(Animator* a) { return std::string(a->GetCurrentAnimatorStateInfo(0).name()); }
    // A quarter second is exact in binary, so sums such as 0.25 + 0.25 reach an exit time of 0.5
    // without rounding.
    void Step(int n = 1) { Frames(n, 0.25f); }

    std::vector<std::string> trace;
};

TEST_F(AnimatorTest, FollowsFloatBoolAndTriggerConditions) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Distance", "type": "Float", "default": 500}, {"name": "Calm", "type": "Bool"},
                     {"name": "Killed", "type": "Trigger"}, {"name": "Wave", "type": "Int"}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "transitions": [{"to": "Chase", "conditions": [{"parameter": "Distance", "mode": "Less", "threshold": 100}]},
                                         {"to": "Boss", "conditions": [{"parameter": "Wave", "mode": "Equals", "threshold": 3}]}]},
        {"name": "Chase", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Calm", "mode": "If"}]}]},
        {"name": "Boss"},
        {"name": "Dead"}],
      "anyState": [{"to": "Dead", "conditions": [{"parameter": "Killed"}], "canTransitionToSelf": false}]
    })");
    Step();
    EXPECT_EQ(State(a), "Idle");
    // "Less" is strict: 100 against the threshold 100 does not pass, while 99.5 does.
    a->SetFloat("Distance", 100);  // not below
    Step();
    EXPECT_EQ(State(a), "Idle");
    a->SetFloat("Distance", 99.5f);
    Step();
    EXPECT_EQ(State(a), "Chase");
    a->SetBool("Calm", true);
    // Raised again before going back to Idle. At 99.5 the next step would leave for Chase instead
    // of waiting for Wave.
    a->SetFloat("Distance", 500);
    Step();
    EXPECT_EQ(State(a), "Idle");
    a->SetInteger("Wave", 3);
    Step();
    EXPECT_EQ(State(a), "Boss");
    a->SetTrigger("Killed");
    Step();
    EXPECT_EQ(State(a), "Dead");
    // Set every frame while dead: no re-entry, and the trigger waits unused.
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("Killed");
        Step();
    }
    EXPECT_EQ(State(a), "Dead");
    // The trigger still reads true. The "anyState" transition may not re-enter Dead, so it did not
    // fire, and only a transition that fires uses a trigger up.
    EXPECT_TRUE(a->GetBool("Killed"));
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsUntilUsed) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Fire", "type": "Trigger"}],
      "states": [
        {"name": "Idle", "behaviours": ["Tracer"], "transitions": [{"to": "Shoot", "conditions": [{"parameter": "Fire"}]}]},
        {"name": "Shoot", "length": 0.5, "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}]
    })");
    a->SetTrigger("Fire");
    Step();
    EXPECT_EQ(State(a), "Shoot");
    EXPECT_FALSE(a->GetBool("Fire"));
    // Shoot was entered at time 0. The two steps bring it to 0.25 s and 0.5 s, which are 0.5 and
    // 1.0 of its length.
    Step(2);  // 0.5 s at length 0.5: exit time reached
    EXPECT_EQ(State(a), "Idle");
    Step(4);
    EXPECT_EQ(State(a), "Idle");  // consumed: no second shot
    // One entry at the start and one on the return from Shoot.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "enter:Idle"), 2);

    // Set while no transition can use it: kept, then used once back in Idle.
    a->SetTrigger("Fire");
    Step();
    // The step before used the first trigger to enter Shoot. This one is set while Shoot's only
    // way out is its exit time, so it stays set through the next two steps.
    a->SetTrigger("Fire");
    Step();
    EXPECT_EQ(State(a), "Shoot");
    EXPECT_TRUE(a->GetBool("Fire"));
    // Shoot ends and Idle is entered with Fire still waiting. Idle does not pass straight on to
    // Shoot, because a step takes one transition here; the next step takes the second.
    Step();
    EXPECT_EQ(State(a), "Idle");
    Step();
    EXPECT_EQ(State(a), "Shoot");
    EXPECT_FALSE(a->GetBool("Fire"));
}

TEST_F(AnimatorTest, ExitTimesOnceReachedAndEveryPassOfALoop) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Go", "type": "Bool"}],
      "states": [
        {"name": "Intro", "length": 1, "transitions": [{"to": "Cycle", "hasExitTime": true, "exitTime": 0.5}]},
        {"name": "Cycle", "length": 1, "loop": true,
         "transitions": [{"to": "Out", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "Out", "length": 2,
         "transitions": [{"to": "Intro", "hasExitTime": true, "exitTime": 0.75, "conditions": [{"parameter": "Go", "mode": "IfNot"}]}]}]
    })");
    Step();
    EXPECT_EQ(State(a), "Intro");
    Step();  // 0.5 reached
    EXPECT_EQ(State(a), "Cycle");
    // Steps to 0.25, 0.5 and 0.75. At 0.5 the exit time was reached but the condition failed, and
    // a looping state gets its next chance one whole pass later, at 1.5.
    Step(3);  // Cycle at 0.75: its exit time passed with Go false
    a->SetBool("Go", true);
    Step(2);  // 1.25: not yet the next pass's 0.5
    EXPECT_EQ(State(a), "Cycle");
    // The normalised time of a loop keeps counting past 1: the whole part is the number of
    // finished passes and the fraction is the place in the current one.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-6f);
    Step();  // 1.5
    EXPECT_EQ(State(a), "Out");
    // Eight steps are 2 s, the full length of Out, so it stands at 1.0, past its exit time of
    // 0.75.
    Step(8);  // Out runs past its exit time while Go holds
    EXPECT_EQ(State(a), "Out");
    a->SetBool("Go", false);  // past the exit time of a state that does not loop: fires at once
    Step();
    EXPECT_EQ(State(a), "Intro");
}

TEST_F(AnimatorTest, BehavioursGetEnterUpdateExitInOrderAlsoAcrossAFade) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Next", "type": "Trigger"}],
      "states": [
        {"name": "A", "behaviours": ["Tracer"], "transitions": [{"to": "B", "conditions": [{"parameter": "Next"}]}]},
        {"name": "B", "behaviours": ["Tracer"], "transitions": [{"to": "A", "conditions": [{"parameter": "Next"}], "duration": 0.5}]}]
    })");
    Step(3);
    a->SetTrigger("Next");
    Step(2);
    // Three steps give the entry and two updates, the fourth swaps the states, and the fifth
    // updates B. A step that enters a state does not also update it.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"enter:A", "update:A", "update:A", "exit:A", "enter:B", "update:B"}));
    trace.clear();
    a->SetTrigger("Next");
    Step(4);  // fade of 0.5 s: both run until the source leaves
    // The first step starts the fade and enters A while B stays active. The second, 0.25 s in,
    // updates the source and then the destination. At 0.5 s the source exits, and from then on A
    // is updated alone.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:A", "update:B", "update:A", "exit:B", "update:A"}));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(State(a), "A");
}

TEST_F(AnimatorTest, PlayAtNormalisedTimeOneRunsTheEndOfTheState) {
    Animator* a = Make(R"({
      "states": [
        {"name": "Up", "behaviours": ["Tracer"]},
        {"name": "Down", "length": 2, "behaviours": ["Tracer"], "events": [{"time": 1, "function": "Done"}],
         "transitions": [{"to": "Open", "hasExitTime": true, "exitTime": 1}]},
        {"name": "Open", "behaviours": ["Tracer"]}]
    })");
    // Called before the first step, so the default state Up is never entered and leaves nothing in
    // the trace.
    a->Play("Down", 0, 1);
    Step();
    EXPECT_EQ(State(a), "Open");
    // Starting at time 1 still fires the event placed at 1 and then meets the exit time, all
    // within the first frame. The event comes before the exit, so a jump to the end of a state
    // does not lose its last event.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Down", "Done@1", "exit:Down", "enter:Open"}));

    // Without a time, playing the current state keeps it; with one, it restarts.
    Step(2);
    trace.clear();
    a->Play("Open");
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"update:Open"}));
    // Two steps had brought Open to 0.5 and this one adds 0.25, so the call to Play did not reset
    // the time.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-6f);
    trace.clear();
    a->Play("Open", -1, 0);
    Step();
    // A restart counts as leaving and entering again. The step after it moves the time on to 0.25
    // but sends no update, just like the step of an ordinary entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"exit:Open", "enter:Open"}));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    // A state also answers to its name with the layer in front. This controller names no layer, so
    // the default "Base Layer" applies.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Open"));
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesEveryLoopWithTheirArgument) {
    // The events are listed with the later one first, to show that they fire by time and not by
    // their order in the asset.
    Animator* a = Make(R"({
      "states": [{"name": "Spin", "length": 1, "loop": true,
                  "events": [{"time": 0.75, "function": "Done"}, {"time": 0.25, "function": "Hit", "arg": 7}]}]
    })");
    Frames(10, 0.125f);
    // At an eighth of a pass per frame, 0.25 is reached on frame 2 and 0.75 on frame 6. Frame 10
    // stands at 1.25, which is 0.25 of the second pass, so Hit comes again.
    EXPECT_EQ(trace, (std::vector<std::string>{"Hit@2:7", "Done@6", "Hit@10:7"}));
    // From 1.25 the next two frames reach 1.5 and 1.75, so Done fires on frame 12.
    a->speed = 2;  // double speed: a quarter pass per frame
    trace.clear();
    Frames(2, 0.125f);
    EXPECT_EQ(trace, (std::vector<std::string>{"Done@12"}));
}

TEST_F(AnimatorTest, PausedGameDisabledAnimatorAndFailingBehaviour) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Go", "type": "Bool"}],
      "states": [{"name": "Idle", "transitions": [{"to": "Broken", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
                 {"name": "Broken", "behaviours": ["Failing", "Tracer"]}]
    })");
    Step(2);
    Time::timeScale = 0;
    a->SetBool("Go", true);
    // With the time scale at 0 these frames neither advance the state nor look at its transitions:
    // Go is true, yet Idle stays at 0.5.
    Step(4);
    EXPECT_EQ(State(a), "Idle");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // The scale is static, so it has to be set back before time can run again.
    Time::timeScale = 1;
    Step();
    // The failure is logged and the state runs on, later behaviours included.
    EXPECT_EQ(State(a), "Broken");
    EXPECT_TRUE(log.Contains("not implemented"));
    // Failing comes first in the list and throws, yet Tracer after it still gets its call.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter:Broken"}));
    // Disabling starts it over: default state, default parameters.
    a->set_enabled(false);
    a->set_enabled(true);
    EXPECT_FALSE(a->GetBool("Go"));
    Step();
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, AssetErrorsNameTheirCause) {
    // Each entry pairs an asset with a part of the message it must give. The integer cases sit
    // just past a limit: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, -2147483649 is one
    // below the smallest int, and 9223372036854775808 is one above the largest signed 64-bit
    // value. 1e300 fits a double but not a float.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"states": [{"name": "A", "transitions": [{"to": "Nowhere", "hasExitTime": true}]}]})",
         "unknown state 'Nowhere'"},
        {R"({"states": [{"name": "A", "behaviours": ["NoSuchBehaviour"]}]})",
         "unknown behaviour 'NoSuchBehaviour'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})",
         "unknown parameter 'X'"},
        {R"({"parameters": [{"name": "T", "type": "Trigger"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]}]})",
         "does not suit"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "neither conditions nor an exit time"},
        {R"({"states": [{"name": "A", "lenght": 2}]})", "unknown key 'lenght'"},
        // Found by fuzzing: an empty destination ran the animator on state -1, and a layer's
        // misspelt key went unnoticed.
        {R"({"states": [{"name": "A", "transitions": [{"to": "", "hasExitTime": true}]}]})", "needs a \"to\" state"},
        {R"({"layers": [{"states": [{"name": "A"}], "anyStcoate": []}]})", "unknown key 'anyStcoate'"},
        {R"({"states": [{"name": "A", "length": 0}]})", "'length' must be above 0"},
        {R"({"states": []})", "non-empty"},
        // Wrong-typed and out-of-range values are errors, never a throw or a wrapped number.
        {R"({"name": 0, "states": [{"name": "A"}]})", "'name' must be a string"},
        {R"({"parameters": [{"name": "P", "type": 5}], "states": [{"name": "A"}]})",
         "'type' must be a string"},
        {R"({"parameters": [{"name": "B", "type": "Bool"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "B", "mode": 1}]}]}]})",
         "'mode' must be a string"},
        {R"({"parameters": [{"name": "I", "type": "Int", "default": 4294967297}], "states": [{"name": "A"}]})",
         "bad default"},
        {R"({"parameters": [{"name": "I", "type": "Int", "default": -2147483649}], "states": [{"name": "A"}]})",
         "bad default"},
        {R"({"parameters": [{"name": "I", "type": "Int"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "I", "mode": "Equals", "threshold": 3e9}]}]}]})",
         "outside the int range"},
        {R"({"states": [{"name": "A", "speed": 1e300}]})", "within float range"},
        {R"({"states": [{"name": "A", "events": [{"function": "F", "time": 0.5, "arg": 9223372036854775808}]}]})",
         "outside the int range"},
        // Transform curves: what they drive, where, and keys that make a pose.
        {R"({"states": [{"name": "A", "curves": [{"property": "position", "keys": [[0, 0, 0, 0]]}]}]})",
         "state 'A' curve 0: unknown property 'position'"},
        {R"({"states": [{"name": "A", "curves": [{"keys": [[0, 0, 0, 0]]}]}]})", "needs a \"property\""},
        {R"({"states": [{"name": "A", "curves": [{"path": "../Other", "property": "localScale", "keys": [[0, 1, 1, 1]]}]}]})",
         "path '../Other' must name objects below"},
        {R"({"states": [{"name": "A", "curves": [{"path": "Arm//Screen", "property": "localScale", "keys": [[0, 1, 1, 1]]}]}]})",
         "path 'Arm//Screen' must name objects below"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": []}]}]})", "non-empty \"keys\""},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1, 1]]}]}]})",
         "a key must be [time, x, y, z]"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0.5, 1, 1, 1], [0.5, 2, 2, 2]]}]}]})",
         "key times must rise"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[1.5, 1, 1, 1]]}]}]})",
         "key times must be 0..1"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1, 1, 1]]},
                                                  {"path": "", "property": "localScale", "keys": [[0, 2, 2, 2]]}]}]})",
         "already driven by this state"},
        {R"({"states": [{"name": "A", "curves": [{"property": "localScale", "keys": [[0, 1, 1, 1]], "ease": 1}]}]})",
         "unknown key 'ease'"},
        // Each within float range, but their blend halfway is infinite.
        {R"({"states": [{"name": "A", "curves": [{"property": "localPosition", "keys": [[0, -3.4e38, 0, 0], [1, 3.4e38, 0, 0]]}]}]})",
         "key values must lie within -1e9..1e9"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // A bad asset yields no controller at all, not a partly built one, so a caller can test
        // the pointer alone.
        EXPECT_EQ(AnimatorController::FromJson("Bad", Json::parse(c.json), errors), nullptr) << c.json;
        // Stops here when there is no message, because the next line reads the first entry.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// A swinging arm: "Down" and "Up" hold poses, "Raise" swings between them over 1 s and fades
// into "Up" over 0.5 s; "Spin" loops a turn of the child.
constexpr const char* kArm = R"({
  "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Fade", "type": "Trigger"}],
  "defaultState": "Down",
  "states": [
    {"name": "Down", "loop": true,
     "curves": [{"property": "localPosition", "keys": [[0, 0, 0, 0]]},
                {"property": "localEulerAngles", "keys": [[0, 0, 0, 0]]}],
     "transitions": [{"to": "Raise", "conditions": [{"parameter": "Close"}]},
                     {"to": "Up", "duration": 0.5, "conditions": [{"parameter": "Fade"}]}]},
    {"name": "Raise",
     "curves": [{"property": "localPosition", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 1, 2, 0]]},
                {"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
     "transitions": [{"to": "Up", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Up", "loop": true,
     "curves": [{"property": "localPosition", "keys": [[0, 2, 0, 0], [1, 1, 2, 0]]},
                {"property": "localEulerAngles", "keys": [[0, 0, 90, 0]]}]},
    {"name": "Spin", "loop": true, "length": 2,
     "curves": [{"path": "Screen/Glass", "property": "localScale", "keys": [[0, 1, 1, 1], [1, 3, 1, 1]]}]}
  ]
})";

// Puts the kArm controller on an object with the children Screen and Screen/Glass, the path that
// Spin's curve names. The children are added after Make has set the controller, so these tests
// also need that path to be resolved later than that. The three pointers are plain references to
// objects the fixture does not own.
class AnimatorPoseTest : public AnimatorTest {
protected:
    AnimatorPoseTest() {
        a = Make(kArm);
        arm = a->transform();
        GameObject* screen = GameObject::Create("Screen");
        screen->transform()->SetParent(arm, false);
        GameObject* glass = GameObject::Create("Glass");
        glass->transform()->SetParent(screen->transform(), false);
        this->glass = glass->transform();
    }
    static void ExpectNear(Vector3 got, Vector3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    float Yaw() const { return arm->localEulerAngles().y; }

    Animator* a;
    Transform* arm;
    Transform* glass;
};

TEST_F(AnimatorPoseTest, CurvesPoseTheObjectAtTheStatesTimeWithoutAllocating) {
    // A position that none of the curves contain, so reaching the origin proves that the default
    // state's pose was written.
    arm->set_localPosition({5, 5, 5});
    Step();
    ExpectNear(arm->localPosition(), {0, 0, 0});  // the default state's pose from the first step
    a->SetTrigger("Close");
    Step();  // enters Raise at 0
    ExpectNear(arm->localPosition(), {0, 0, 0});
    // The animator is stepped directly, not through a frame, so that work elsewhere in the world
    // is not counted. The second reading is taken before the assertions, which may allocate
    // themselves.
    const long long before = alloc::Now();
    a->Step(0.25f);  // 0.25: halfway to the middle key (the step a frame makes, counted alone)
    const long long during = alloc::Now() - before;
    ExpectNear(arm->localPosition(), {0.5f, 0, 0});
    // The rotation curve has keys only at 0 and 1, so a quarter of the way from 0 to 90 degrees is
    // 22.5, whatever keys the position curve has.
    EXPECT_NEAR(Yaw(), 22.5f, 1e-3f);
    Step();
    ExpectNear(arm->localPosition(), {1, 0, 0});
    Step();  // 0.75: between the middle and the last key
    // The position runs from (1, 0, 0) at 0.5 to (1, 2, 0) at 1, and 0.75 lies halfway between
    // them.
    ExpectNear(arm->localPosition(), {1, 1, 0});
    EXPECT_NEAR(Yaw(), 67.5f, 1e-3f);
    Step();  // the end: Raise hands over to Up, whose first key takes over
    EXPECT_EQ(State(a), "Up");
    ExpectNear(arm->localPosition(), {2, 0, 0});
    Step();  // Up at 0.25
    // A quarter of the way from (2, 0, 0) to (1, 2, 0): x falls by 0.25 and y rises by 0.5.
    ExpectNear(arm->localPosition(), {1.75f, 0.5f, 0});
    EXPECT_EQ(during, 0);
}

TEST_F(AnimatorPoseTest, AJumpPosesAtOnceAndALoopsEndShowsItsLastKey) {
    a->Play("Raise", -1, 1);  // the end of a state that does not loop: its last key, before any step
    ExpectNear(arm->localPosition(), {1, 2, 0});
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
    a->Play("Up", -1, 1);  // a whole pass of a loop ends on its last key, not its first
    ExpectNear(arm->localPosition(), {1, 2, 0});
    // Halfway between Up's two keys, again checked before a step has run.
    a->Play("Up", -1, 0.5f);
    ExpectNear(arm->localPosition(), {1.5f, 1, 0});
    Step();  // entered at 0.5, then a quarter pass on
    ExpectNear(arm->localPosition(), {1.25f, 1.5f, 0});
    // A path below the object, and a loop that wraps.
    a->Play("Spin", -1, 0);
    // 1.5 s of 2 s is 0.75 of the pass, so x is 1 + 0.75 * 2 = 2.5. Four more steps make 1.25
    // passes, where x is 1 + 0.25 * 2 = 1.5.
    Step(6);  // 1.5 s into a 2 s loop
    ExpectNear(glass->localScale(), {2.5f, 1, 1});
    Step(4);  // 2.5 s: the second pass
    ExpectNear(glass->localScale(), {1.5f, 1, 1});
}

TEST_F(AnimatorPoseTest, ACrossFadeBlendsTheDestinationOverTheSourceByItsProgress) {
    Step();
    a->SetTrigger("Fade");
    Step();  // the fade starts: nothing of Up yet
    ExpectNear(arm->localPosition(), {0, 0, 0});
    EXPECT_TRUE(a->IsInTransition(0));
    Step();  // halfway through the 0.5 s fade; Up is at 0.25 of its pass, at (1.75, 0.5, 0)
    // Half of Down's (0, 0, 0) plus half of Up's (1.75, 0.5, 0). Up's own time keeps running
    // during the fade, so the blend aims at a moving pose.
    ExpectNear(arm->localPosition(), {0.875f, 0.25f, 0});
    EXPECT_NEAR(Yaw(), 45, 1e-3f);
    Step();  // the fade is over: Up alone, at 0.5 of its pass
    EXPECT_FALSE(a->IsInTransition(0));
    // Up was entered when the fade began, two steps ago, so it goes on from 0.5 and does not start
    // over once the fade ends.
    ExpectNear(arm->localPosition(), {1.5f, 1, 0});
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
}

// Reading a FIFO without a writer would block, and /dev/zero never ends. The loader has to turn
// both away by their file type, and the symlink must be judged by what it points to.
TEST_F(AnimatorTest, AssetReaderRefusesFifosDevicesAndHugeFiles) {
    test::TempContent content;
    const std::string dir = content.dir() + "/animators";
    // 5 << 20 is 5,242,880 bytes of spaces, which has to be refused for its size before the
    // content matters.
    content.Write("animators/Big.json", std::string(5u << 20, ' '));
    ASSERT_EQ(mkfifo((dir + "/Fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/Zero.json");
    const struct {
        const char* name;
        const char* error;
    } cases[] = {{"Fifo", "not a regular file"}, {"Zero", "not a regular file"}, {"Big", "larger than"}};
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(AnimatorController::Load(c.name, errors), nullptr) << c.name;
        // Exactly one error, so a refused file is not also reported as broken JSON.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(std::string("animators/") + c.name + ".json: " + c.error), std::string::npos)
            << errors[0];
    }
}

TEST_F(AnimatorTest, SceneDeclaresAnimatorByAssetName) {
    test::TempContent content;
    content.Write("animators/Doors.json", R"({
      "parameters": [{"name": "Open", "type": "Bool", "default": true}],
      "layers": [{"name": "Doors", "defaultState": "Closed",
                  "states": [{"name": "Closed", "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]}]},
                             {"name": "Opening", "length": 3}]}]
    })");
    // Builds a scene from JSON text and returns its errors as one string, empty when there are
    // none. The objects go into roots, and the caller has to pass them on or delete them.
    auto build = [](const char* doc, std::vector<std::unique_ptr<GameObject>>& roots) {
        LoadContext ctx("scenes/Test.json");
        SceneBuilder::BuildScene(Json::parse(doc), ctx, roots, nullptr);
        return ctx.AllErrors();
    };
    std::vector<std::unique_ptr<GameObject>> roots;
    EXPECT_EQ(
        build(
            R"({"objects": [{"name": "Hangar", "components": [{"type": "Animator", "controller": "Doors", "speed": 0.5}]}]})",
            roots),
        "");
    ASSERT_EQ(roots.size(), 1u);
    // Hands the objects over to the world; from here on they are found by name.
    world().ActivateScene(std::make_unique<Scene>("Test"), std::move(roots));
    auto* a = GameObject::Find("Hangar")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 0.5f);
    // The default state can be read before the first frame has run.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Doors.Closed"));
    Step();
    // Open defaults to true in the asset, so the first step already leaves Closed although nothing
    // has set the parameter.
    EXPECT_EQ(State(a), "Opening");
    // The length stays as the asset gives it and is not stretched by the component's speed of 0.5.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 3.0f);

    std::vector<std::unique_ptr<GameObject>> bad;
    std::string errors = build(
        R"({"objects": [{"name": "X", "components": [{"type": "Animator", "controller": "Missing"}]}]})",
        bad);
    // The following builds fill the same vector, so the objects of each one are deleted before the
    // next.
    SceneBuilder::DeleteTrees(bad);
    EXPECT_NE(errors.find("unknown animator 'Missing'"), std::string::npos) << errors;

    // An event that nothing on the object receives is found when the scene loads.
    content.Write("animators/Beeper.json", R"({"layers": [{"name": "L", "defaultState": "S",
        "states": [{"name": "S", "events": [{"time": 0.5, "function": "Beep"}]}]}]})");
    errors = build(R"({"objects": [{"name": "Y", "components": [{"type": "Animator", "controller": "Beeper"}]}]})", bad);
    SceneBuilder::DeleteTrees(bad);
    EXPECT_NE(errors.find("event 'Beep' of state 'S' has no receiver on the object"), std::string::npos) << errors;

    // A curve whose object is not below the animator's is this scene's error; a comment is fine and a
    // syntax error says where.
    content.Write("animators/Swing.json", "// The arm.\n" R"({"states": [{"name": "S",
        "curves": [{"path": "Arm", "property": "localPosition", "keys": [[0, 0, 1, 0]]}]}]})");
    // The same asset is built twice. With a child called Arm it loads without errors; with Leg
    // instead, the curve's path leads nowhere and the error names the object that holds the
    // animator.
    errors = build(R"({"objects": [{"name": "Z", "components": [{"type": "Animator", "controller": "Swing"}],
                                   "children": [{"name": "Arm"}]}]})",
                   bad);
    SceneBuilder::DeleteTrees(bad);
    EXPECT_EQ(errors, "");
    errors = build(R"({"objects": [{"name": "Z", "components": [{"type": "Animator", "controller": "Swing"}],
                                   "children": [{"name": "Leg"}]}]})",
                   bad);
    SceneBuilder::DeleteTrees(bad);
    EXPECT_NE(errors.find("animator at 'Z': curve path 'Arm' names no object below it"), std::string::npos)
        << errors;
    content.Write("animators/Broken.json", "{\"states\": [\n  {\"name\": \"S\",}]}");
    errors = build(R"({"objects": [{"name": "W", "components": [{"type": "Animator", "controller": "Broken"}]}]})",
                   bad);
    SceneBuilder::DeleteTrees(bad);
    EXPECT_NE(errors.find("animators/Broken.json: not valid JSON: line 2, column"), std::string::npos) << errors;
}

}  // namespace
