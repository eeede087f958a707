// The game's value tween: Penner's curves, real time whatever the time scale, the exact end value,
// and the sliding door that runs on it.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "flight/station/Door.h"
#include "flight/station/DoorManager.h"
#include "flight/station/OTween.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

using plat::GameObject;
using plat::Value;
using plat::Vector2;
using plat::Vector3;
using E = OTween::EaseType;

namespace {

// A tween calls its target back by method name, so this component logs what arrives and in which
// order. The begin and end stamps are taken in real time, because the tests run at other game time
// scales and compare the stamps with real delays.
class TweenRecorder : public plat::Behaviour {
public:
    KORVANE_COMPONENT(TweenRecorder)
    std::vector<float> floats;
    std::vector<Vector3> vectors;
    std::vector<Vector2> pairs;
    std::vector<double> beganAt, endedAt;
    void OnFloat(float f) { floats.push_back(f); }
    void OnVector(Vector3 v) { vectors.push_back(v); }
    void OnPair(Vector2 v) { pairs.push_back(v); }
    void Began() { beganAt.push_back(plat::Time::realtimeSinceStartup); }
    void Ended() { endedAt.push_back(plat::Time::realtimeSinceStartup); }
};
// The strings the tests pass to ValueTo as callbacks are these bound names, so a name changed here
// has to change in those calls too.
plat::RegisterType<TweenRecorder> regRecorder("TweenRecorder", [](plat::TypeBuilder<TweenRecorder>& t) {
    t.Bind("OnFloat", &TweenRecorder::OnFloat);
    t.Bind("OnVector", &TweenRecorder::OnVector);
    t.Bind("OnPair", &TweenRecorder::OnPair);
    t.Bind("Began", &TweenRecorder::Began);
    t.Bind("Ended", &TweenRecorder::Ended);
});

using OTweenTest = test::WorldTest;

TEST_F(OTweenTest, EachEasingFollowsItsCurveAndEndsExactlyOnTheEndValue) {
    struct Case {
        E ease;
        float half;  // the value at half time going from 0 by 1
    };
    // At half time the cubic curves give 0.5³ = 0.125 and 1 − 0.125 = 0.875. The bounce and
    // elastic pairs mirror each other in the same way: 1 − 0.765625 = 0.234375, and 1 − 1.015625 =
    // −0.015625. The elastic ones leave the range 0 to 1, so a clamp on the eased value would
    // break them.
    const Case cases[] = {{E::Linear, 0.5f},          {E::CubicIn, 0.125f},      {E::CubicOut, 0.875f},
                          {E::BounceIn, 0.234375f},   {E::BounceOut, 0.765625f}, {E::ElasticIn, -0.015625f},
                          {E::ElasticOut, 1.015625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // Ease takes the time, the start, the change and the duration, not an end value: from 2 by
        // −5 over 1.5 s gives 2 at time 0 and −3 at 1.5.
        EXPECT_EQ(OTween::Ease(c.ease, 0, 2, -5, 1.5f), 2.0f);
        EXPECT_NEAR(OTween::Ease(c.ease, 0.5f, 0, 1, 1), c.half, 1e-5f);
        EXPECT_NEAR(OTween::Ease(c.ease, 1.5f, 2, -5, 1.5f), -3.0f, 1e-5f);

        auto* rec = GameObject::Create("Recorder")->AddComponent<TweenRecorder>();
        // ValueTo, unlike Ease, takes the end value itself. The numbers after it are the duration
        // and the delay, then come the begin, update and end callbacks; the empty name leaves out
        // the begin callback.
        OTween::ValueTo(rec->gameObject(), c.ease, 2.0f, -3.0f, 0.7f, 0, "", "OnFloat", "Ended");
        Seconds(1);
        ASSERT_FALSE(rec->floats.empty());
        EXPECT_EQ(rec->floats.back(), -3.0f);  // exactly, whatever the curve's rounding
        EXPECT_EQ(rec->endedAt.size(), 1u);
        // A finished tween takes its component off the object and its entry out of the shared
        // list, so the next curve starts from an empty list.
        EXPECT_EQ(rec->gameObject()->GetComponent<OTween>(), nullptr);
        EXPECT_TRUE(OTween::tweens->empty());
    }
}

TEST_F(OTweenTest, RunsOnRealTimeWhateverTheGameTimeScale) {
    // On game time, a scale of 0 would never finish, 0.25 would take four times as long and 4 a
    // quarter of the time.
    for (float scale : {0.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(scale);
        plat::Time::timeScale = scale;
        auto* rec = GameObject::Create("Recorder")->AddComponent<TweenRecorder>();
        const double t0 = plat::Time::realtimeSinceStartup;
        // With a delay of 0.5 s and a duration of 1 s, the begin callback is due at 0.5 s and the
        // end callback at 1.5 s after t0.
        const std::string id = OTween::ValueTo(rec->gameObject(), E::Linear, Vector3{0, 0, 0}, Vector3{4, 2, 0},
                                               1, 0.5f, "Began", "OnVector", "Ended");
        EXPECT_EQ(OTween::tweens->size(), 1u);
        EXPECT_EQ(OTween::tweens->front()->id, id);
        Seconds(0.75f);
        ASSERT_EQ(rec->beganAt.size(), 1u);
        EXPECT_NEAR(rec->beganAt[0] - t0, 0.5, 1.5 / 72);
        ASSERT_FALSE(rec->vectors.empty());
        EXPECT_NEAR(rec->vectors.back().x, 1, 0.1f);  // a quarter of the way, 0.25 s into it
        EXPECT_NEAR(rec->vectors.back().y, 0.5f, 0.05f);
        // This makes 1.55 s in all, just past the end at 1.5 s.
        Seconds(0.8f);
        ASSERT_EQ(rec->endedAt.size(), 1u);
        EXPECT_NEAR(rec->endedAt[0] - t0, 1.5, 1.5 / 72);
        EXPECT_EQ(rec->vectors.back(), (Vector3{4, 2, 0}));
    }
    // The loop leaves the static scale at 4, so it is put back before going on.
    plat::Time::timeScale = 1;
    // A 2D value goes to the 2D callback.
    auto* rec = GameObject::Create("Recorder")->AddComponent<TweenRecorder>();
    OTween::ValueTo(rec->gameObject(), E::CubicOut, Vector2{1, 1}, Vector2{0, 3}, 0.2f, 0, "", "OnPair", "Ended");
    Seconds(0.3f);
    ASSERT_FALSE(rec->pairs.empty());
    EXPECT_EQ(rec->pairs.back(), (Vector2{0, 3}));
}

TEST_F(OTweenTest, IdsAreFreshGuidsAndBadArgumentsStartNothing) {
    GameObject* go = GameObject::Create("Recorder");
    go->AddComponent<TweenRecorder>();
    std::set<std::string> ids;
    // The shape of a version 4 GUID: the third group starts with 4, the fourth with 8, 9, a or b.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    // Twenty tweens run on one object at the same time, each with its own id. The begin and update
    // names may be empty; the end name may not, as the last bad row below shows.
    for (int i = 0; i < 20; ++i) {
        const std::string id = OTween::ValueTo(go, E::Linear, 0.0f, 1.0f, 1, 0, "", "", "Ended");
        EXPECT_TRUE(std::regex_match(id, guid)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20u);
    // All twenty last 1 s, so the list is empty again here. What the checks after the bad calls
    // find could then come from those calls alone.
    Seconds(1.1f);
    ASSERT_TRUE(OTween::tweens->empty());

    struct Bad {
        Value from, to;
        float duration;
        const char* end;
        const char* says;
    };
    // Each row breaks one rule: mixed kinds, a kind that cannot be tweened, an infinite end value,
    // a duration that is not a number, and no end callback. The last column is text the log must
    // hold.
    const Bad bad[] = {
        {0.0f, Vector3{1, 0, 0}, 1, "Ended", "one kind"},
        {std::string("a"), std::string("b"), 1, "Ended", "one kind"},
        {0.0f, std::numeric_limits<float>::infinity(), 1, "Ended", "one kind"},
        {0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), "Ended", "must be numbers"},
        {0.0f, 1.0f, 1, "", "an end callback must be named"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.says);
        // A refused call returns an empty id and adds neither a component nor a list entry.
        EXPECT_EQ(OTween::ValueTo(go, E::Linear, b.from, b.to, b.duration, 0, "", "", b.end), "");
        EXPECT_TRUE(log.Contains(b.says));
    }
    EXPECT_EQ(go->GetComponent<OTween>(), nullptr);
    EXPECT_TRUE(OTween::tweens->empty());
}

TEST_F(OTweenTest, ADoorSlidesAlongItsOwnAxisInItsParentsSpaceStaysOpenAndSlidesBack) {
    // A turned and scaled parent: the slide is along the door's own right axis as its parent
    // sees it, not the world's right axis added to a local position.
    GameObject* room = GameObject::Create("Room");
    // With the room turned by 90 degrees, the door's right axis lies along the world's z axis. An
    // offset worked out in world space would therefore show up in the local z, which the checks
    // below hold at 1.
    room->transform()->set_localEulerAngles({0, 90, 0});
    room->transform()->set_localScale({2, 2, 2});
    GameObject* go = GameObject::Create("Door");
    go->transform()->SetParent(room->transform(), false);
    go->transform()->set_localPosition({5, 0, 1});
    go->transform()->set_localEulerAngles({0, 0, 0});
    Door* door = go->AddComponent<Door>();
    door->translateValue = 3;
    door->easeTime = 1;
    door->waitTime = 2;
    door->ease = E::CubicOut;
    GameObject* other = GameObject::Create("Other Door");
    Door* door2 = other->AddComponent<Door>();
    // One doorway opens both doors. The second door keeps its default settings, since the test
    // asks no more of it than that it becomes busy.
    auto* trigger = GameObject::Create("Doorway")->AddComponent<DoorManager>();
    trigger->gameObject()->AddComponent<plat::BoxCollider>()->set_isTrigger(true);
    trigger->door1 = door;
    trigger->door2 = door2;
    Frames(1);
    plat::Time::timeScale = 0.1f;  // the slides and the wait keep real time

    // The contact is made by a direct call, and the doorway's own collider serves as the thing
    // that enters.
    trigger->OnTriggerEnter(*trigger->GetComponent<plat::BoxCollider>());
    EXPECT_TRUE(door->Busy());
    EXPECT_TRUE(door2->Busy());
    // Half way through the 1 s slide, CubicOut has covered 0.875 of the 3 units, so x is about 5 −
    // 2.625 = 2.375.
    Seconds(0.5f);
    const Vector3 half = go->transform()->localPosition();
    EXPECT_LT(half.x, 5);
    EXPECT_EQ(half.z, 1);
    door->OpenDoor();  // mid-slide: ignored, no second tween fights the first
    EXPECT_EQ(int(go->GetComponents<OTween>().size()), 1);
    // 1.1 s since opening: the slide is over and x has gone from 5 to 5 − 3 = 2, in the parent's
    // units and untouched by its scale of 2.
    Seconds(0.6f);
    EXPECT_NEAR(go->transform()->localPosition().x, 2, 1e-5f);
    EXPECT_EQ(go->transform()->localPosition().z, 1);
    // 2.9 s since opening. The wait began when the slide ended at about 1 s, so the door stays
    // open until about 3 s.
    Seconds(1.8f);  // open for 2 s
    EXPECT_NEAR(go->transform()->localPosition().x, 2, 1e-5f);
    door->OpenDoor();  // open and waiting: ignored too
    // 3.3 s: the door has been closing for about 0.3 s. Had the call just before restarted the
    // wait, x would still be 2.
    Seconds(0.4f);
    EXPECT_GT(go->transform()->localPosition().x, 2.1f);
    // 4.3 s: the closing slide ended at about 4 s, and the door is back on its starting position
    // exactly, with no drift from the round trip.
    Seconds(1);
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{5, 0, 1}));
    EXPECT_FALSE(door->Busy());
    door->OpenDoor();  // closed again: opens
    EXPECT_TRUE(door->Busy());
    plat::Time::timeScale = 1;
}

}  // namespace
