/*
 * Drives tweens on GameObjects frame by frame and checks where they are midway, where they end and
 * what they report. Tests start a tween, advance the world with Frames, then read the transform,
 * the listener's counter or the number of live tweens. Most steps last 0.25 s, which makes the
 * expected positions simple fractions of the way. End values are compared exactly, not within a
 * tolerance, because a finished tween has to land on its target itself. Time::timeScale is shared
 * by the whole program, so the test that changes it sets it back to 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Counts completions that reach a component by name.
class Listener : public Behaviour {
public:
    KORVANE_COMPONENT(Listener)
    int done = 0;
    void OnDocked() { ++done; }
};
// A tween's onComplete string is matched against the name bound here, "Docked", and not against
// the method name OnDocked.
RegisterType<Listener> regListener("TweenListener", [](TypeBuilder<Listener>& t) {
    t.Bind("Docked", &Listener::OnDocked);
});

class TweenTest : public test::WorldTest {
protected:
    GameObject* Ship(Vector3 at = {}) {
        GameObject* go = GameObject::Create("Ship");
        go->transform()->set_position(at);
        return go;
    }
    // The rotation a transform holds when the value is set on it directly.
    static Quaternion Stored(Quaternion q) {
        // Sending the expected value through a transform gives it the same conversion as the
        // tweened one, so the two can be compared bit for bit. The probe is destroyed once its
        // rotation has been copied out.
        GameObject* probe = GameObject::Create("probe");
        probe->transform()->set_rotation(q);
        Quaternion r = probe->transform()->rotation();
        Destroy(probe);
        return r;
    }
    // Compares component by component with no tolerance. q and -q are the same rotation but would
    // fail here.
    static void ExpectSame(Quaternion a, Quaternion b) {
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
        EXPECT_EQ(a.w, b.w);
    }
};

TEST_F(TweenTest, EveryEasingEndsExactlyOnItsEndValues) {
    const Ease eases[] = {Ease::Linear,      Ease::EaseInQuad,   Ease::EaseOutQuad,    Ease::EaseInOutQuad,
                          Ease::EaseInCubic, Ease::EaseOutCubic, Ease::EaseInOutCubic, Ease::Spring};
    const Vector3 target{1234.567f, -0.1f, 3.3333333f};
    const Quaternion turn = Quaternion::Euler(10, 200, -33);
    for (Ease ease : eases) {
        GameObject* go = Ship({5, 5, 5});
        auto* l = go->AddComponent<Listener>();
        int fn = 0;
        TweenOptions o;
        o.ease = ease;
        o.onComplete = "Docked";
        o.onCompleteFn = [&fn] { ++fn; };
        // The move and the turn run side by side on one object with different durations, so
        // neither replaces the other.
        Tween::MoveTo(go, target, 0.7f, o);  // not a whole number of frames
        Tween::RotateTo(go, turn, 1.3f, TweenOptions{.ease = ease});
        Frames(30);
        // After 30 frames the move is still under way and nothing has been reported; the 90
        // further frames outlast both durations.
        EXPECT_NE(go->transform()->position(), target);
        EXPECT_EQ(l->done, 0);
        Frames(90);
        const Vector3 p = go->transform()->position();
        EXPECT_EQ(p.x, target.x) << int(ease);
        EXPECT_EQ(p.y, target.y) << int(ease);
        EXPECT_EQ(p.z, target.z) << int(ease);
        ExpectSame(go->transform()->rotation(), Stored(turn));
        // Exactly one call each: the named method and the function are both used when both are
        // set, and neither repeats in the frames after the end.
        EXPECT_EQ(l->done, 1);
        EXPECT_EQ(fn, 1);
        EXPECT_EQ(Tween::Count(go), 0);
    }
}

TEST_F(TweenTest, EasingShapesMidway) {
    // The in-out curves are sampled off centre, because at 0.5 their symmetry gives 0.5 whatever
    // the power. EaseInOutQuad at 0.25 is 2 · 0.25² = 0.125, and EaseInOutCubic at 0.75 is 1 - 4 ·
    // 0.25³ = 0.9375.
    struct Case {
        Ease ease;
        float at, value;
    } cases[] = {{Ease::Linear, 0.5f, 0.5f},
                 {Ease::EaseInQuad, 0.5f, 0.25f},
                 {Ease::EaseOutQuad, 0.5f, 0.75f},
                 {Ease::EaseInOutQuad, 0.25f, 0.125f},
                 {Ease::EaseInCubic, 0.5f, 0.125f},
                 {Ease::EaseOutCubic, 0.5f, 0.875f},
                 {Ease::EaseInOutCubic, 0.75f, 0.9375f}};
    for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.at), c.value, 1e-6f) << int(c.ease);
    float peak = 0;
    for (int i = 0; i < 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::Spring, float(i) / 100));
    EXPECT_GT(peak, 1.0f);  // overshoots before it settles
}

TEST_F(TweenTest, GameTimeStandsStillWhilePausedRealTimeRunsOn) {
    GameObject* game = Ship();
    GameObject* real = Ship();
    Tween::MoveTo(game, {0, 0, 10}, 1);
    Tween::MoveTo(real, {0, 0, 10}, 1, TweenOptions{.realTime = true});
    // Two frames of 0.25 s are half of the one-second move, so both ships stand at 5. The next two
    // frames, with game time stopped, finish just the real-time one.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(game->transform()->position().z, 5);
    Time::timeScale = 0;
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(game->transform()->position().z, 5);
    EXPECT_EQ(real->transform()->position().z, 10);
    Time::timeScale = 0.5f;  // slowed: the rest takes twice as long
    // Half a second at half speed adds 0.25 s of game time: 5 + 2.5 = 7.5.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(game->transform()->position().z, 7.5f);
    Time::timeScale = 1;
    // This brings game time to 1.25 s, past the duration, and the position stays at the target
    // without running over.
    Frames(2, 0.25f);
    EXPECT_EQ(game->transform()->position().z, 10);
}

TEST_F(TweenTest, DelayMoveByLocalRotationReplaceAndStop) {
    GameObject* go = Ship({1, 0, 0});
    go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // own forward is world +x
    // The offset is in the object's own axes: 4 along its forward becomes +4 on world x, from 1 to
    // 5. The first two frames use up the delay and the next two the move.
    Tween::MoveBy(go, {0, 0, 4}, 0.5f, TweenOptions{.delay = 0.5f});
    Frames(2, 0.25f);
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 0, 0}));  // still waiting
    Frames(2, 0.25f);
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 0, 0}));

    GameObject* clamp = Ship();
    clamp->transform()->SetParent(go->transform(), false);
    clamp->transform()->set_localRotation(Quaternion::Euler(40, 0, 0));
    Tween::LocalRotateTo(clamp, Vector3{0, 0, 0}, 0.5f, TweenOptions{.ease = Ease::Spring});
    // 0.75 s outlasts the 0.5 s turn, so even the overshooting spring must rest on exact identity.
    Frames(3, 0.25f);
    ExpectSame(clamp->transform()->localRotation(), Quaternion::identity());

    // A new move replaces the running one, whose completion never comes; Stop leaves it where it is.
    auto* l = go->AddComponent<Listener>();
    Tween::MoveTo(go, {100, 0, 0}, 1, TweenOptions{.onComplete = "Docked"});
    Tween::MoveTo(go, {0, 0, 0}, 1);
    EXPECT_EQ(Tween::Count(go), 1);
    Frames(2, 0.25f);
    Tween::Stop(go);
    const Vector3 held = go->transform()->position();
    // Two seconds would be ample for either move to finish, so an unchanged position and a zero
    // count show that both are really gone.
    Frames(8, 0.25f);
    EXPECT_EQ(go->transform()->position(), held);
    EXPECT_EQ(l->done, 0);
    // The listener sits on the parent, not on clamp, so the name is not found. The message is
    // logged when the tween starts, before another frame runs.
    Tween::MoveTo(clamp, {1, 0, 0}, 1, TweenOptions{.onComplete = "Docked"});
    EXPECT_TRUE(log.Contains("Tween completion 'Docked': no component of"));
    // A destroyed object's tweens just end.
    Tween::MoveTo(go, {9, 9, 9}, 1);
    Destroy(go);
    Frames(8, 0.25f);
    // Count without an object covers every tween, so clamp's one-second move must have ended by
    // now as well.
    EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
