/*
 * Checks a set of shared helpers for numbers, geometry, scene objects, random choice, time, text
 * and typed property reads. Pure functions run as plain tests over tables of inputs and expected
 * results, while those that touch objects, layers or game time use a world fixture and step
 * frames. Random helpers are seeded first and judged by counts over many draws. Much of the weight
 * lies on edge input: reversed ranges, empty containers, destroyed objects, undeclared enum values
 * and times at the limits of their type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/MyUtils.h"
#include "flight/drives/EngineState.h"
#include "missions/Objective.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// ---- values and geometry ----

struct MapCase {
    // One call's arguments in order and its result. Either range may run downwards.
    float val, srcMin, srcMax, dstMin, dstMax, expected;
};

// The value's share of the way from srcMin to srcMax is carried over to the destination. For 2 in
// 10..0 that is (2 - 10) / (0 - 10) = 0.8. The ends stay paired even when reversed, so 12 lies
// before the 10 end and gives 0, not 1. A reversed destination works alike: 2.5 of 0..10 is a
// quarter of the way from 1 down to 0, giving 0.75.
TEST(MyUtilsValues, MapIntervalClampsAndKeepsReversedRangesPaired) {
    const MapCase cases[] = {
        {5, 0, 10, 0, 1, 0.5f},
        {2, 10, 0, 0, 1, 0.8f},  // descending source: 10 maps to 0 and 0 to 1
        {10, 10, 0, 0, 1, 0.0f},
        {0, 10, 0, 0, 1, 1.0f},
        {12, 10, 0, 0, 1, 0.0f},
        {-3, 0, 10, 100, 200, 100},
        {30, 0, 10, 100, 200, 200},
        {4, 4, 4, 1, 2, 2},  // equal ends: at or beyond one of them, never a division
        {3, 4, 4, 1, 2, 1},
        {2.5f, 0, 10, 1, 0, 0.75f},  // descending destination
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MyUtils::MapInterval(c.val, c.srcMin, c.srcMax, c.dstMin, c.dstMax), c.expected)
            << "MapInterval(" << c.val << ", " << c.srcMin << ", " << c.srcMax << ", " << c.dstMin << ", "
            << c.dstMax << ")";
    }
}

// Bounds given as 5 and 1 mean the range 1 to 5: 7 comes back as 5, 0 as 1, and 3 is left alone.
// The last case has its bounds in order.
TEST(MyUtilsValues, RestrictValueSwapsReversedBounds) {
    EXPECT_FLOAT_EQ(MyUtils::RestrictValue(7, 5, 1), 5);
    EXPECT_FLOAT_EQ(MyUtils::RestrictValue(0, 5, 1), 1);
    EXPECT_FLOAT_EQ(MyUtils::RestrictValue(3, 5, 1), 3);
    EXPECT_FLOAT_EQ(MyUtils::RestrictValue(-2, -1, 1), -1);
}

TEST(MyUtilsValues, NearestPointOnLineSegmentStopsAtTheEnds) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(MyUtils::NearestPointOnLineSegment(a, b, {-5, 3, 0}), a);
    EXPECT_EQ(MyUtils::NearestPointOnLineSegment(a, b, {15, -3, 0}), b);
    // The point is projected onto the segment: {4, 7, -2} lies 0.4 of the way along, so only its x
    // remains.
    const Vector3 mid = MyUtils::NearestPointOnLineSegment(a, b, {4, 7, -2});
    EXPECT_NEAR(mid.x, 4, 1e-5f);
    EXPECT_NEAR(mid.y, 0, 1e-5f);
    EXPECT_NEAR(mid.z, 0, 1e-5f);
    // A segment without length has no direction to project on; the result is its one point, not a
    // division by zero.
    EXPECT_EQ(MyUtils::NearestPointOnLineSegment(a, a, {3, 3, 3}), a);
}

class MyUtilsSceneTest : public test::WorldTest {};

TEST_F(MyUtilsSceneTest, AngleToTargetIsUnsignedAndFollowsTheTransform) {
    GameObject* me = GameObject::Create("me");
    // One unit ahead and one to either side are both 45 degrees, since the side carries no sign. A
    // target straight behind gives the largest angle, 180.
    EXPECT_NEAR(MyUtils::AngleToTarget({1, 0, 1}, *me->transform()), 45, 1e-3f);
    EXPECT_NEAR(MyUtils::AngleToTarget({-1, 0, 1}, *me->transform()), 45, 1e-3f);
    EXPECT_NEAR(MyUtils::AngleToTarget({0, 0, -4}, *me->transform()), 180, 1e-3f);
    me->transform()->set_position({0, 0, 5});
    me->transform()->set_eulerAngles({0, 90, 0});  // now facing +x
    EXPECT_NEAR(MyUtils::AngleToTarget({3, 0, 5}, *me->transform()), 0, 1e-3f);
    // From {0, 0, 5} the origin lies along -z, at a right angle to the new +x heading. Measuring
    // from the world's origin or with the old heading would not give 90.
    EXPECT_NEAR(MyUtils::AngleToTarget({0, 0, 0}, *me->transform()), 90, 1e-3f);
}

TEST_F(MyUtilsSceneTest, GetNearestSkipsEmptyEntriesAndKeepsTheFirstOfATie) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    // The distances from the origin are 5, 3 and 3, so b and c tie and only their order in the
    // list decides.
    a->transform()->set_position({5, 0, 0});
    b->transform()->set_position({-3, 0, 0});
    c->transform()->set_position({0, 3, 0});

    std::vector<GameObject*> none{nullptr, nullptr};
    EXPECT_EQ(MyUtils::GetNearest(none, Vector3{}), nullptr);
    EXPECT_EQ(MyUtils::GetNearest(std::vector<GameObject*>{}, Vector3{}), nullptr);

    std::vector<GameObject*> raw{nullptr, a, b, c};
    EXPECT_EQ(MyUtils::GetNearest(raw, Vector3{}), b);  // b and c tie; b comes first
    std::vector<GameObject*> swapped{c, b, a};
    EXPECT_EQ(MyUtils::GetNearest(swapped, Vector3{}), c);

    // Held through Ref, the destroyed objects read as empty once the frame has passed and are
    // skipped, so the farther a is what remains.
    std::vector<Ref<GameObject>> refs{a, b, c};
    Destroy(b);
    Destroy(c);
    Frames(1);
    EXPECT_EQ(MyUtils::GetNearest(refs, Vector3{}), a);
}

// ---- scene objects ----

class Marker : public Behaviour {
public:
    KORVANE_COMPONENT(Marker)
};

TEST_F(MyUtilsSceneTest, SetLayerRecursivelyReachesEveryDescendantUnlessTheRootAlreadyMatches) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* grand = GameObject::Create("grand");
    child->transform()->SetParent(root->transform());
    grand->transform()->SetParent(child->transform());
    child->set_layer(8);  // already on the new layer: still no reason to skip below the root

    // The child's match does not stop the descent; only the root's layer is compared before the
    // walk starts.
    MyUtils::SetLayerRecursively(root, 8, true);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(grand->layer(), 8);

    // Sets up the shortcut: with the root already on 8, a descendant that has strayed to 3 is not
    // brought back.
    grand->set_layer(3);
    MyUtils::SetLayerRecursively(root, 8, true);  // root matches: nothing happens
    EXPECT_EQ(grand->layer(), 3);

    MyUtils::SetLayerRecursively(root, 9, true);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 9);
    EXPECT_EQ(grand->layer(), 9);

    MyUtils::SetLayerRecursively(nullptr, 4, false);  // a missing object is no failure
}

TEST_F(MyUtilsSceneTest, CollideMaskFollowsTheLayerMatrix) {
    const int player = Layers::NameToLayer("Player"), enemies = Layers::NameToLayer("Enemies");
    const int shots = Layers::NameToLayer("PlayerProjectiles"), shield = Layers::NameToLayer("EnemyShield");
    // Bit i of the mask is set when the given layer collides with layer i.
    const int mask = MyUtils::GetCollideMask(shots);
    EXPECT_NE(mask & (1 << enemies), 0);
    EXPECT_NE(mask & (1 << shield), 0);
    EXPECT_EQ(mask & (1 << player), 0);  // the player's shots pass the player
    EXPECT_EQ(mask & (1 << shots), 0);
    EXPECT_EQ(MyUtils::GetCollideMask(Layers::NameToLayer("Ghost")), 0);
    // All 32 bits are compared with the physics matrix, so a shifted or missing bit shows up with
    // its index.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ((MyUtils::GetCollideMask(enemies) >> i) & 1,
                  Physics::GetIgnoreLayerCollision(enemies, i) ? 0 : 1)
            << i;

    // The mask comes from the current matrix, so a change at run time shows at once. The pair is
    // given as enemies and player but read from the player's side, as the rule holds both ways.
    Physics::IgnoreLayerCollision(enemies, player);  // the matrix as the running game has it
    EXPECT_EQ(MyUtils::GetCollideMask(player) & (1 << enemies), 0);
}

TEST_F(MyUtilsSceneTest, DestroyChildrenRemovesAllChildrenAndKeepsTheParent) {
    GameObject* root = GameObject::Create("root");
    // The children are kept as Ref because a raw pointer cannot be asked whether its object still
    // exists.
    std::vector<Ref<GameObject>> kids;
    for (int i = 0; i < 4; ++i) {
        GameObject* k = GameObject::Create("k" + std::to_string(i));
        k->transform()->SetParent(root->transform());
        kids.push_back(k);
    }
    MyUtils::DestroyChildren(root->transform());
    // Destruction completes with the frame, so the references are checked only after it.
    Frames(1);
    for (auto& k : kids) EXPECT_FALSE(k);
    Ref<GameObject> rootRef = root;
    EXPECT_TRUE(rootRef);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(MyUtilsSceneTest, GetPathNamesTheChainFromTheRoot) {
    GameObject* root = GameObject::Create("Ship");
    GameObject* child = GameObject::Create("Cockpit");
    child->transform()->SetParent(root->transform());
    auto* m = child->AddComponent<Marker>();
    EXPECT_EQ(MyUtils::GetPath(root->transform()), "/Ship");
    EXPECT_EQ(MyUtils::GetPath(child->transform()), "/Ship/Cockpit");
    // For a component the path ends with its type name, after the object that carries it.
    EXPECT_EQ(MyUtils::GetPath(m), "/Ship/Cockpit/Marker");
}

TEST_F(MyUtilsSceneTest, InvokeCallsOnceAfterGameTimeAndDiesWithItsObject) {
    GameObject* go = GameObject::Create("caller");
    auto* m = go->AddComponent<Marker>();
    int calls = 0;
    MyUtils::Invoke(
        m, [&] { ++calls; }, 0.5f);
    // The delay adds up in game time only: 0.4 s here, nothing during the pause, then 0.2 s more,
    // which passes the 0.5 s mark.
    Seconds(0.4f);
    EXPECT_EQ(calls, 0);
    Time::timeScale = 0;  // paused: game time stands still
    Seconds(1.0f);
    EXPECT_EQ(calls, 0);
    Time::timeScale = 1;
    Seconds(0.2f);
    EXPECT_EQ(calls, 1);
    // The call must not repeat: another second brings no second count.
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);

    MyUtils::Invoke(
        m, [&] { ++calls; }, 0.5f);
    Frames(2);
    // Switching the object off cancels the waiting call, and switching it on again does not bring
    // it back.
    go->SetActive(false);
    go->SetActive(true);
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);

    MyUtils::Invoke(
        m, [&] { ++calls; }, 0.5f);
    // Destroying the object before the delay is over drops the call too, so the count stays at the
    // single one from the first part.
    Destroy(go);
    Seconds(1.0f);
    EXPECT_EQ(calls, 1);
}

// ---- random choice ----

enum class Kind { Drone, Light, Heavy, Bomber };

TEST(MyUtilsRandom, EmptyArraysGiveTheDefaultButEmptyListsAndDictionariesRaise) {
    EXPECT_EQ(MyUtils::RandomInArray(std::vector<int>{}), 0);
    // The default of an enum is its zero value, which is Drone here; for a pointer it is null.
    EXPECT_EQ(MyUtils::RandomInArray(std::span<const Kind>{}), Kind::Drone);
    EXPECT_EQ(MyUtils::RandomInArray(std::vector<GameObject*>{}), nullptr);
    EXPECT_THROW(MyUtils::RandomInList(std::vector<int>{}), std::out_of_range);
    // Caught by hand instead of with EXPECT_THROW, because the message matters as well. Reaching
    // the line after the call means nothing was thrown.
    try {
        MyUtils::RandomInDictionary(std::map<std::string, int>{});
        ADD_FAILURE() << "an empty dictionary must raise";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No entries in dictionary so can't pick one at random");
    }
}

TEST(MyUtilsRandom, ChoicesCoverEveryEntryAndNothingElse) {
    // The fixed seed makes the counts the same on every run, so the tolerance cannot fail by
    // chance.
    Random::InitState(1234);
    const std::vector<int> values{3, 5, 7};
    const std::map<std::string, int> dict{{"a", 1}, {"b", 2}, {"c", 3}};
    std::map<int, int> fromArray, fromList;
    std::map<std::string, int> fromDict;
    // With 3000 draws over three entries each should come up about 1000 times. The spread of such
    // a count is near 26, so 150 is generous, yet it still catches an entry that is favoured or
    // left out.
    for (int i = 0; i < 3000; ++i) {
        ++fromArray[MyUtils::RandomInArray(values)];
        ++fromList[MyUtils::RandomInList(values)];
        ++fromDict[MyUtils::RandomInDictionary(dict)];
    }
    for (auto* counts : {&fromArray, &fromList}) {
        // The size is checked first: indexing a map adds missing keys, which would hide a value
        // that was never drawn.
        ASSERT_EQ(counts->size(), 3u);
        for (int v : values) EXPECT_NEAR((*counts)[v], 1000, 150) << v;
    }
    ASSERT_EQ(fromDict.size(), 3u);
    for (auto& [k, n] : fromDict) EXPECT_NEAR(n, 1000, 150) << k;
}

TEST(MyUtilsRandom, RandomRangeIncludesBothMembers) {
    Random::InitState(99);
    std::map<Kind, int> counts;
    // Drone to Heavy spans three members, so 30000 draws give about 10000 each. Were the upper end
    // left out, Heavy would have no draws at all.
    for (int i = 0; i < 30000; ++i) ++counts[MyUtils::RandomRange(Kind::Drone, Kind::Heavy)];
    EXPECT_EQ(counts.count(Kind::Bomber), 0u);
    for (Kind k : {Kind::Drone, Kind::Light, Kind::Heavy}) EXPECT_NEAR(counts[k], 10000, 500);

    std::map<Kind, int> reversed;
    // Ends in reverse order cover the same members: Bomber down to Light is three kinds, and Drone
    // stays outside.
    for (int i = 0; i < 3000; ++i) ++reversed[MyUtils::RandomRange(Kind::Bomber, Kind::Light)];
    EXPECT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed.count(Kind::Drone), 0u);
    EXPECT_EQ(MyUtils::RandomRange(Kind::Light, Kind::Light), Kind::Light);
}

TEST(MyUtilsRandom, ShuffleLeavesShortArraysAndMakesEveryOrderEquallyOften) {
    // With one element or none there is nothing to swap, and the call must leave the vector as it
    // was.
    std::vector<int> one{42};
    MyUtils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    std::vector<int> none;
    MyUtils::Shuffle(none);
    EXPECT_TRUE(none.empty());

    // Three elements have 3! = 6 orders, so 6000 shuffles should give each about 1000 times. A
    // biased shuffle would favour some orders even though every element still reached every place.
    std::map<std::array<int, 3>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        // Each round starts from the same order, so the result depends on that one shuffle alone.
        std::array<int, 3> a{1, 2, 3};
        MyUtils::Shuffle(std::span<int>(a));
        ++seen[a];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [perm, n] : seen) EXPECT_NEAR(n, 1000, 150);

    // A generator seeded alike shuffles alike, run after run.
    auto order = [](uint64_t seed) {
        std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // The generator is passed in, so the order depends on the seed alone and not on the shared
        // random state.
        plat::Rng rng(seed);
        MyUtils::Shuffle(v, rng);
        return v;
    };
    EXPECT_EQ(order(3), order(3));
    EXPECT_NE(order(3), order(4));
}

// ---- time, text, properties ----

TEST(MyUtilsTime, UnixTimeRoundTripsAndRoundsHalvesToEven) {
    using namespace std::chrono;
    EXPECT_EQ(year_month_day(floor<days>(MyUtils::FromUnixTime(0))), year_month_day(1970y / January / 1));
    EXPECT_EQ(year_month_day(floor<days>(MyUtils::FromUnixTime(1700000000))),
              year_month_day(2023y / November / 14));
    // The smallest and largest 64-bit values must survive the round trip too, so the time has to
    // be held in whole seconds; a count of nanoseconds would overflow.
    for (int64_t n : {int64_t(0), int64_t(1), int64_t(-1), int64_t(1700000000), int64_t(-86400 * 365),
                      int64_t(253402300799), INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(MyUtils::ToUnixTime(MyUtils::FromUnixTime(n)), n);
    }
    // Halves go to the even second: 1000.5 becomes 1000, while 1001.5 and 1002.5 both become 1002.
    // Going back from the base, 999.5 becomes 1000 and 998.5 becomes 998.
    const sys_seconds base{seconds(1000)};
    struct Case {
        int ms;
        int64_t expected;
    } cases[] = {{499, 1000},  {500, 1000},  {501, 1001}, {1500, 1002},
                 {2500, 1002}, {-500, 1000}, {-1500, 998}};
    for (auto c : cases) EXPECT_EQ(MyUtils::ToUnixTime(base + milliseconds(c.ms)), c.expected) << c.ms;
    // Before the epoch the same rule holds: -0.5 goes to 0 and -1.5 to -2, where cutting off the
    // fraction would give -1.
    EXPECT_EQ(MyUtils::ToUnixTime(sys_time<milliseconds>(milliseconds(-500))), 0);
    EXPECT_EQ(MyUtils::ToUnixTime(sys_time<milliseconds>(milliseconds(-1500))), -2);
    // The ends of the nanosecond clock lie near 9223372036.85 s either side of the epoch. Rounding
    // outwards goes to a second that nanoseconds cannot hold, so it must not be done in that unit.
    EXPECT_EQ(MyUtils::ToUnixTime(sys_time<nanoseconds>::max()), 9223372037);
    EXPECT_EQ(MyUtils::ToUnixTime(sys_time<nanoseconds>::min()), -9223372037);
    // Rounding may go up where the C clock cuts off, so the two can differ by a second.
    EXPECT_NEAR(double(MyUtils::ToUnixTime(system_clock::now())), double(std::time(nullptr)), 1.0);
}

TEST(MyUtilsText, ToLabelFormatSplitsWordsAndNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"JoinedTeam", "Joined Team"},
        {"FriendlyFire", "Friendly Fire"},
        {"A1B", "A 1 B"},
        {"Team2Win", "Team 2 Win"},
        {"Kill", "Kill"},
        {"ABC", "ABC"},
        {"iPhone", "i Phone"},
        {"", ""},
        {"Left99", "Left 99"},
    };
    // A space goes before a capital that follows a small letter, and between letters and digits in
    // both directions. A run of capitals or of digits stays whole, as in ABC and Left99.
    for (auto [in, out] : cases) EXPECT_EQ(MyUtils::ToLabelFormat(in), out) << in;
}

// Colours mark only some states; the others come out as plain text. A value outside the enum is
// printed as its number, so a bad state still gives readable text instead of an exception.
TEST(MyUtilsText, ToRtfLabelsEveryStateAndNeverRaises) {
    const std::pair<EngineState, const char*> engine[] = {
        {EngineState::Offline, "<color=red>Offline</color>"},
        {EngineState::Jammed, "<color=red>Jammed</color>"},
        {EngineState::Charging, "Charging"},
        {EngineState::Ready, "Ready"},
        {EngineState::Active, "Active"},
        {EngineState::Cruise, "Cruise"},
        {EngineState::Stalled, "Stalled"},
        {EngineState::Docking, "Docking"},
        {EngineState::None, "None"},
        {static_cast<EngineState>(42), "42"},
    };
    for (auto [s, text] : engine) EXPECT_EQ(ToRtf(s), text);

    const std::pair<Objective::OState, const char*> objective[] = {
        {Objective::OState::Hidden, "<color=white>Hidden</color>"},
        {Objective::OState::Pending, "<color=grey>Pending</color>"},
        {Objective::OState::InProgress, "<color=yellow>In Progress</color>"},
        {Objective::OState::Failed, "<color=red>Failed</color>"},
        {Objective::OState::Complete, "Complete"},
        {static_cast<Objective::OState>(-1), "-1"},
    };
    for (auto [s, text] : objective) EXPECT_EQ(Objective::ToRtf(s), text);
}

// Property tables carry such a value as a plain int, so the stored 1 has to read back as
// TeamDeathmatch.
enum class Mode { Deathmatch = 0, TeamDeathmatch = 1 };

TEST(MyUtilsProperties, TypedReadsLogAndRefuseAValueOfAnotherType) {
    // Installed before the first read, so the counts below cover every message the reads write.
    test::LogCapture log;
    const PropertyTable props{{"ff", true},
                              {"mode", 1},
                              {"starttime", int64_t(1700000000)},
                              {"map", std::string("Belt")},
                              {"time", 7.5f}};

    // Each target starts with a value other than the stored one, so a read that reports success
    // without writing would be noticed.
    bool ff = false;
    EXPECT_TRUE(MyUtils::TryGetHashtableValue(props, "ff", ff));
    EXPECT_TRUE(ff);
    Mode mode = Mode::Deathmatch;
    EXPECT_TRUE(MyUtils::TryGetHashtableValue(props, "mode", mode));
    EXPECT_EQ(mode, Mode::TeamDeathmatch);
    int64_t start = 0;
    EXPECT_TRUE(MyUtils::TryGetHashtableValue(props, "starttime", start));
    EXPECT_EQ(start, 1700000000);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    bool priv = true;
    // A missing key is an ordinary case: it returns false and keeps the caller's default, without
    // a warning.
    EXPECT_FALSE(MyUtils::TryGetHashtableValue(props, "private", priv));  // absent: untouched, quiet
    EXPECT_TRUE(priv);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    // Written by another peer with another type: refused, value untouched, and said in the log.
    bool wrong = true;
    EXPECT_FALSE(MyUtils::TryGetHashtableValue(props, "map", wrong));
    EXPECT_TRUE(wrong);
    Mode fromFloat = Mode::TeamDeathmatch;
    EXPECT_FALSE(MyUtils::TryGetHashtableValue(props, "time", fromFloat));
    EXPECT_EQ(fromFloat, Mode::TeamDeathmatch);
    int asInt = 3;
    // The stored number would fit an int, but its type is int64_t, and the types have to match:
    // nothing is narrowed.
    EXPECT_FALSE(MyUtils::TryGetHashtableValue(props, "starttime", asInt));
    EXPECT_EQ(asInt, 3);
    // One error for each of the three refusals, and none from the absent key.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 3);
    // The message names the key and the type found, enough to tell which property was written with
    // the wrong type.
    EXPECT_TRUE(log.Contains("\"map\""));
    EXPECT_TRUE(log.Contains("string"));
}

}  // namespace
