/*
 * Checks calls to component methods by name: which argument lists are accepted, which type's
 * method wins and what a call costs. Target binds its methods in a type registration and records
 * in its own fields what reached it, so a test can tell a call that ran from one that was dropped.
 * Special derives from it to test inheritance and overriding. Calls go in through CallMethod,
 * SendMessage and InvokeRepeating, and refusals are seen in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/engine/data/MethodTable.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Target : public Behaviour {
public:
    KORVANE_COMPONENT(Target)
    std::string got;
    int pings = 0;
    void Ping() { ++pings; }
    // Both numbers are cut to integers for the record, so 12.5 damage at x = 3 reads "12@3 by
    // ace".
    void Hit(float damage, Vector3 at, const std::string& by) {
        got = std::to_string(int(damage)) + "@" + std::to_string(int(at.x)) + " by " + by;
    }
    void Count(int64_t n, bool loud) { got = std::to_string(n) + (loud ? "!" : ""); }
    // A null reference is a valid argument and arrives as a null pointer, so it needs a result
    // other than the empty string that marks a dropped call.
    void Aim(Transform* t) { got = t ? t->gameObject()->name() : "none"; }
    void Spin(Quaternion, Color, Vector2) { got = "spun"; }
};
RegisterType<Target> regTarget("CallTarget", [](TypeBuilder<Target>& t) {
    t.Bind("Ping", &Target::Ping);
    t.Bind("Hit", &Target::Hit);
    t.Bind("Count", &Target::Count);
    t.Bind("Aim", &Target::Aim);
    t.Bind("Spin", &Target::Spin);
});

// Inherits the methods its base type binds, and binds one of its own over a base name.
class Special : public Target {
public:
    KORVANE_COMPONENT(Special)
    void Loud() { got = "special ping"; }
};
RegisterType<Special> regSpecial("CallSpecial",
                                 [](TypeBuilder<Special>& t) { t.Bind("Ping", &Special::Loud); });

using CallsByNameTest = test::WorldTest;

}  // namespace

TEST_F(CallsByNameTest, ArgumentsAreCheckedByCountAndTypeAndWidenedOnlyWithoutLoss) {
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    GameObject* marker = GameObject::Create("marker");
    struct Case {
        const char* method;
        std::vector<Value> args;
        std::string expect;  // "" : dropped with an error
    };
    const std::vector<Case> cases = {
        {"Hit", {Value(12.5f), Value(Vector3{3, 0, 0}), Value(std::string("ace"))}, "12@3 by ace"},
        {"Hit", {Value(12), Value(Vector3{4, 0, 0}), Value(std::string("int widens"))}, "12@4 by int widens"},
        {"Hit", {Value(12.5f), Value(Vector3{3, 0, 0})}, ""},                               // too few
        {"Hit", {Value(std::string("x")), Value(Vector3()), Value(std::string("y"))}, ""},  // wrong type
        {"Count", {Value(int64_t(1) << 40), Value(true)}, "1099511627776!"},
        {"Count", {Value(7), Value(false)}, "7"},
        {"Count", {Value(7.0f), Value(false)}, ""},  // a float is never cut to an integer
        {"Aim", {Value(Ref<Object>(marker->transform()))}, "marker"},
        {"Aim", {Value(Ref<Object>())}, "none"},
        {"Aim", {Value(Ref<Object>(marker))}, ""},  // a GameObject is not a Transform
        {"Spin", {Value(Quaternion::identity()), Value(Color{1, 0, 0, 1}), Value(Vector2{1, 2})}, "spun"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since a dropped call leaves the field alone and an earlier result
        // would pass for a new one.
        t->got.clear();
        const int errorsBefore = log.CountAtLeast(LogLevel::Error);
        // True here means that the name was found, even when the arguments are then refused; the
        // refusal shows as an unchanged field and one error. Only the unknown name below returns
        // false.
        EXPECT_TRUE(t->CallMethod(c.method, c.args)) << c.method;
        EXPECT_EQ(t->got, c.expect) << c.method;
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error) - errorsBefore, c.expect.empty() ? 1 : 0) << c.method;
    }
    EXPECT_FALSE(t->CallMethod("Missing"));
    EXPECT_TRUE(log.Contains("CallTarget.Hit(float, Vector3, string) called with (float, Vector3)"));
}

TEST_F(CallsByNameTest, DerivedTypesFindTheirBasesMethodsAndTheirOwnComeFirst) {
    auto* s = GameObject::Create("s")->AddComponent<Special>();
    ASSERT_TRUE(s->CallMethod("Ping"));
    EXPECT_EQ(s->got, "special ping");
    // The base's Ping would have counted here, so zero shows that the derived binding replaces it
    // and does not run beside it.
    EXPECT_EQ(s->pings, 0);
    std::vector<Value> args = {Value(int64_t(3)), Value(true)};
    ASSERT_TRUE(s->CallMethod("Count", args));
    EXPECT_EQ(s->got, "3!");
    EXPECT_EQ(s->methods().typeName, "CallSpecial");
}

TEST_F(CallsByNameTest, MessagesPassTheirArgumentOnlyToMethodsThatTakeOne) {
    GameObject* go = GameObject::Create("go");
    auto* t = go->AddComponent<Target>();
    go->SendMessage("Ping", Value(5));  // Ping takes nothing: called without the argument
    go->SendMessage("Aim", Value(Ref<Object>(go->transform())));
    EXPECT_EQ(t->pings, 1);
    EXPECT_EQ(t->got, "go");
}

TEST_F(CallsByNameTest, CallsAndDelayedCallsAllocateNothingOnceWarm) {
    auto* t = GameObject::Create("t")->AddComponent<Target>();
    // The arguments are built once, outside the counted part. The text Hit stores, "1@0 by short",
    // has 12 characters and fits the small-string buffer of the common standard libraries, so
    // storing it allocates nothing either.
    const Value hit[] = {Value(1.0f), Value(Vector3()), Value(std::string("short"))};
    t->InvokeRepeating("Ping", 0, 0.001f);
    Frames(3);
    t->CallMethod("Hit", hit);
    t->gameObject()->SendMessage("Ping");  // the first lookup on each type builds its table
    // Counting starts after each kind of call has run once, so one-time setup is left out of the
    // total.
    const long long before = alloc::Now();
    for (int i = 0; i < 100; ++i) {
        t->CallMethod("Hit", hit);
        t->gameObject()->SendMessage("Ping");
        Frames(1);
    }
    EXPECT_EQ(alloc::Now() - before, 0);
    // The loop sends 100 pings itself; reaching 200 takes the repeating call firing about once a
    // frame as well, which proves that the delayed path was measured too.
    EXPECT_GE(t->pings, 200);
}
