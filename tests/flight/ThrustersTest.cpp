// Thruster flames, speed streaks, dust motes and the view-angle culling, driven as a ship flies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/WarpDrive.h"
#include "flight/DustMoteController.h"
#include "flight/PlayerSingleton.h"
#include "flight/SpeedEffectController.h"
#include "flight/Thruster.h"
#include "flight/Thrusters.h"
#include "flight/ViewAngleCheck.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Plain pointers into one ship built by MakeShip. They own nothing and must not be used once the
// ship is destroyed.
struct Ship {
    GameObject* go = nullptr;
    Engine* engine = nullptr;
    Thrusters* thrusters = nullptr;
    Thruster* main = nullptr;
    Thruster* yawPos = nullptr;   // PosY
    Thruster* yawNeg = nullptr;   // NegY
    Thruster* pitchPos = nullptr; // PosX
    Thruster* pitchNeg = nullptr; // NegX
    // Lit labels the flames by position, so this order must match its names array: main, yaw+,
    // yaw-, pitch+, pitch-.
    std::vector<Thruster*> all() const { return {main, yawPos, yawNeg, pitchPos, pitchNeg}; }
};

class ThrustersTest : public test::WorldTest {
protected:
    // The Flame child is attached before the Thruster is added, so the component has its flame
    // from the moment it exists.
    Thruster* AddFlame(GameObject* parent, const char* name, int directions, Vector3 euler = {}) {
        GameObject* t = GameObject::Create(name);
        t->transform()->SetParent(parent->transform(), false);
        t->transform()->set_localEulerAngles(euler);
        GameObject* flame = GameObject::Create("Flame");
        flame->transform()->SetParent(t->transform(), false);
        auto* th = t->AddComponent<Thruster>();
        th->directions = directions;
        return th;
    }

    // A ship cruising at 100 u/s (engine rate 20 u/s^2: 0.008 u per step squared, 0.8 of the
    // main flame's full thrust) with a main flame and two flames each for yaw and pitch.
    Ship MakeShip(Vector3 at = {}) {
        Ship s;
        s.go = GameObject::Create("Ship");
        s.go->transform()->set_position(at);
        // Without gravity, speed changes come from the engine alone, and a cruising ship really is
        // steady.
        s.go->AddComponent<Rigidbody>()->set_useGravity(false);
        s.engine = s.go->AddComponent<Engine>();
        s.engine->speed = 100;
        // The request matches the speed: half of a full speed of 200 is 100. A new ship therefore
        // neither speeds up nor slows down until a test changes the request.
        s.engine->requested_speed_percentage = 0.5f;
        GameObject* flames = GameObject::Create("Thrusters");
        flames->transform()->SetParent(s.go->transform(), false);
        s.main = AddFlame(flames, "Main", Thruster::Main, {0, 180, 0});
        s.yawPos = AddFlame(flames, "YawPos", Thruster::PosY);
        s.yawNeg = AddFlame(flames, "YawNeg", Thruster::NegY);
        s.pitchPos = AddFlame(flames, "PitchPos", Thruster::PosX);
        s.pitchNeg = AddFlame(flames, "PitchNeg", Thruster::NegX);
        for (Thruster* t : s.all()) t->rotationalAccelMultiplier = 8;
        // Added last, when the five flames are already its children.
        s.thrusters = flames->AddComponent<Thrusters>();
        return s;
    }

    // Which flames showed in any of the next n frames.
    std::string Lit(const Ship& s, int n) {
        // Collected over the whole run because a flame may show for just a few frames. Calling Lit
        // also moves the world on by n frames, so two calls look at successive stretches of time,
        // not at the same one.
        bool seen[5] = {};
        for (int i = 0; i < n; ++i) {
            Frames(1);
            const auto all = s.all();
            for (size_t k = 0; k < all.size(); ++k) seen[k] |= all[k]->showing();
        }
        const char* names[5] = {"main", "yaw+", "yaw-", "pitch+", "pitch-"};
        // Names are joined in a fixed order, so comparing with an exact string also fails when an
        // unexpected flame lights up.
        std::string out;
        for (int k = 0; k < 5; ++k)
            if (seen[k]) out += (out.empty() ? "" : " ") + std::string(names[k]);
        return out;
    }
};

TEST_F(ThrustersTest, SteadyFlightShowsNothingAndSpeedingUpLightsTheMainFlame) {
    Ship s = MakeShip();
    EXPECT_EQ(Lit(s, 72), "");  // the start delay, then settled: nothing
    EXPECT_EQ(Lit(s, 72), "");
    // From 100 to 200 at 20 u/s² takes 5 s, which leaves the main flame burning throughout the
    // next two checks.
    s.engine->requested_speed_percentage = 1;
    EXPECT_EQ(Lit(s, 8), "main");  // within a few physics steps
    Frames(30);
    EXPECT_NEAR(s.main->thrust(), 0.8f, 0.1f);  // steps see one frame's speed-up or two
    // With the 38 frames before it this makes 438, about 6.1 s at 72 frames a second, so the 5 s
    // of speeding up are over.
    Frames(400);  // at full speed (5 s from half)
    EXPECT_EQ(Lit(s, 72), "");
}

// The flames answer to a change in turn rate, not to the turn itself. Starting a positive yaw
// lights yaw-, holding it lights nothing, and stopping it is a change the other way, so yaw+
// lights.
TEST_F(ThrustersTest, TurnsLightTheFlamesOfTheirAxisOnlyAsTheTurnStartsAndStops) {
    struct Case {
        float yaw, pitch;
        const char *starting, *holding, *stopping;
    } cases[] = {
        {1, 0, "yaw-", "", "yaw+"},
        {-1, 0, "yaw+", "", "yaw-"},
        {0, 1, "pitch-", "", "pitch+"},
        {0, -1, "pitch+", "", "pitch-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.yaw) + " " + std::to_string(c.pitch));
        // A fresh ship for each case keeps the end of one turn from showing up in the next. The
        // 100 frames after it let the start delay pass.
        Ship s = MakeShip();
        Frames(100);
        s.engine->SetRequested(c.yaw, c.pitch, 0);
        // Twenty frames, about 0.28 s, must contain the whole run-up of the turn, because the next
        // check expects dark flames from then on.
        EXPECT_EQ(Lit(s, 20), c.starting);
        EXPECT_EQ(Lit(s, 100), c.holding);  // a steady turn at 72 frames against 50 steps a second
        s.engine->SetRequested(0, 0, 0);
        EXPECT_EQ(Lit(s, 20), c.stopping);
        Destroy(s.go);
    }
}

TEST_F(ThrustersTest, NoFlareOnComingBackToActiveWhileMovingAndTurning) {
    Ship s = MakeShip();
    Frames(100);
    s.engine->set_State(EngineState::Stalled);  // drifts on at 100 u/s
    s.go->GetComponent<Rigidbody>()->set_angularVelocity({0, 1, 0});
    EXPECT_EQ(Lit(s, 72), "");
    // The turn rate drops from 1 to 0 just as the engine becomes active again. Taken as a real
    // change of turn, that would light a yaw flame, as the end of a turn does above.
    s.go->GetComponent<Rigidbody>()->set_angularVelocity({0, 0, 0});
    s.engine->set_State(EngineState::Active);
    EXPECT_EQ(Lit(s, 72), "");
}

// Quality 0 shows no flames, 1 shows those of other ships but not the player's own, and 2 shows
// both.
TEST_F(ThrustersTest, EffectQualityThinsTheFlames) {
    struct Case {
        int quality;
        bool own, other;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        Config::effectQuality.get() = c.quality;
        Ship own = MakeShip();
        Ship other = MakeShip({0, 100, 0});
        // The player is set before the first frame runs, so the flames never start without knowing
        // whose ship they are on.
        PlayerSingleton::player.get() = own.go;
        Frames(50);
        own.engine->requested_speed_percentage = 1;
        other.engine->requested_speed_percentage = 1;
        EXPECT_EQ(Lit(own, 10) == "main", c.own);
        // This looks at frames 11 to 20, after those used for the player's ship. Both ships take 5
        // s to reach full speed, so the other one is still speeding up.
        EXPECT_EQ(Lit(other, 10) == "main", c.other);
        Destroy(own.go);
        Destroy(other.go);
        Frames(1);
    }
}

class SpeedEffectsTest : public test::WorldTest {
protected:
    // One test calls this a second time to build another ship. The members then point to the new
    // objects, so anything needed from the first ship must be saved beforehand.
    void SetUp() override {
        ship = GameObject::Create("Ship");
        ship->AddComponent<Rigidbody>()->set_useGravity(false);
        engine = ship->AddComponent<Engine>();
        // With a top speed of 100, a speed of 50 is a share of 0.5, which is the peak of the
        // emission curve.
        engine->maxForwardSpeed = 100;
        warp = ship->AddComponent<WarpDrive>();
        hyper = ship->AddComponent<HyperDrive>();
        hyper->state = EngineState::Ready;
        fx = GameObject::Create("SpeedEffects");
        fx->transform()->SetParent(ship->transform(), false);
        streaks = fx->AddComponent<ParticleSystem>();
        streaks->emissionRate = 100;
        controller = fx->AddComponent<SpeedEffectController>();
        controller->engine = engine;
        controller->warp = warp;
        controller->hyper = hyper;
        SpeedEffectController::SpeedEffect e;
        e.effect = streaks;
        controller->effects.push_back(e);
        dust = GameObject::Create("DustMotes");
        dust->transform()->SetParent(ship->transform(), false);
        motes = dust->AddComponent<ParticleSystem>();
        // Nothing but the controller can start the motes, so seeing them play proves that it did.
        motes->playOnAwake = false;
        auto* d = dust->AddComponent<DustMoteController>();
        d->dustMotes = motes;
        d->warp = warp;
        d->hyper = hyper;
    }
    GameObject *ship = nullptr, *fx = nullptr, *dust = nullptr;
    Engine* engine = nullptr;
    WarpDrive* warp = nullptr;
    HyperDrive* hyper = nullptr;
    ParticleSystem *streaks = nullptr, *motes = nullptr;
    SpeedEffectController* controller = nullptr;
};

TEST_F(SpeedEffectsTest, EmissionRisesToThePeakAndFallsToFullSpeed) {
    SpeedEffectController::SpeedEffect e;
    e.max = 100;
    // The rate climbs in a straight line to max at half speed and falls back to 0 at full speed. A
    // share of 0.25 is halfway up, giving 50 of 100, and 0.75 is halfway down, giving 50 again.
    // Above full speed it stays at 0 and does not go negative.
    const std::pair<float, int> table[] = {{0, 0}, {0.25f, 50}, {0.5f, 100}, {0.75f, 50}, {1, 0}, {1.5f, 0}};
    for (auto [s, rate] : table) EXPECT_EQ(e.RateAt(s), rate) << s;

    Frames(1);
    // The rows run in order on one controller and depend on each other. Whenever the effect is
    // stopped, the emission rate keeps its last value: the 50 set by the third row is still
    // expected in the last three, even at full speed, where the curve gives 0.
    struct Step {
        float speed;
        EngineState warpState, required;
        bool playing;
        float rate;
    } steps[] = {
        {0, EngineState::Offline, EngineState::None, false, 100},  // never started: rate untouched
        {50, EngineState::Offline, EngineState::None, true, 100},
        {25, EngineState::Offline, EngineState::None, true, 50},
        {50, EngineState::Active, EngineState::None, false, 50},  // warp: stopped, rate untouched
        {50, EngineState::Offline, EngineState::Cruise, false, 50},  // only in cruise
        {100, EngineState::Offline, EngineState::None, false, 50},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.speed);
        engine->speed = st.speed;
        // Asking for the speed just set keeps the engine from changing it during the frame.
        engine->requested_speed_percentage = st.speed / engine->maxForwardSpeed;
        warp->state = st.warpState;
        controller->effects[0].requiredState = st.required;
        Frames(1);
        EXPECT_EQ(streaks->isPlaying(), st.playing);
        EXPECT_FLOAT_EQ(streaks->emissionRate, st.rate);
    }
}

TEST_F(SpeedEffectsTest, DustMotesStopInWarpAndHyperAndBothGoWithDustOff) {
    Frames(2);
    EXPECT_TRUE(motes->isPlaying());
    warp->state = EngineState::Active;
    Frames(1);
    EXPECT_FALSE(motes->isPlaying());
    // Warp goes offline first, so the hyperdrive alone accounts for the next stop.
    warp->state = EngineState::Offline;
    hyper->state = EngineState::Active;
    Frames(1);
    EXPECT_FALSE(motes->isPlaying());
    hyper->state = EngineState::Ready;
    Frames(1);
    EXPECT_TRUE(motes->isPlaying());

    // A Ref reads as null once its object is destroyed, so it can be tested afterwards. The plain
    // members are about to be overwritten by SetUp.
    Ref<GameObject> keptFx = fx, keptDust = dust;
    SetUp();  // a second ship, made with dust off
    // Set after the second ship is built but before its first frame. The setting takes effect when
    // the controllers start, which is why the first ship, already running, keeps its effects.
    Config::dust.get() = false;
    Ref<GameObject> offFx = fx, offDust = dust;
    Frames(2);
    EXPECT_FALSE(offFx.get());
    EXPECT_FALSE(offDust.get());
    EXPECT_TRUE(keptFx.get());  // started before: untouched
    EXPECT_TRUE(keptDust.get());

    // Dust is still off here, so the argument decides: true keeps the object, while false removes
    // it, even though it started long ago. The frame after each call gives the removal time to
    // happen.
    keptFx->GetComponent<SpeedEffectController>()->NeedMotes(true);
    Frames(1);
    EXPECT_TRUE(keptFx.get());
    keptFx->GetComponent<SpeedEffectController>()->NeedMotes(false);
    Frames(1);
    EXPECT_FALSE(keptFx.get());
}

using ViewAngleCheckTest = test::WorldTest;

TEST_F(ViewAngleCheckTest, ChecksWiderThanHalfTheViewHideTheirMeshesNearTheReference) {
    GameObject* ship = GameObject::Create("Ship");
    GameObject* cam = GameObject::Create("Camera");
    // A view of 90 degrees reaches 45 to each side. A check of 60 is wider than that and takes
    // effect; a check of 30 is not.
    cam->AddComponent<Camera>()->fieldOfView = 90;
    auto* check = cam->AddComponent<ViewAngleCheck>();
    check->referenceTransform = ship->transform();
    // Each group has one mesh on and one already off, which shows that a check hides and restores
    // the first without ever switching on the second.
    auto group = [&](const char* name, float degrees) {
        GameObject* g = GameObject::Create(name);
        auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
        auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
        a->transform()->SetParent(g->transform(), false);
        b->transform()->SetParent(g->transform(), false);
        b->set_enabled(false);  // stays off whatever the check says
        ViewAngleCheck::Check c;
        c.go = g;
        c.degrees = degrees;
        check->checks.push_back(c);
        return std::pair{a, b};
    };
    auto [wideA, wideB] = group("Behind", 60);
    auto [narrowA, narrowB] = group("Side", 30);
    Frames(10);
    EXPECT_FALSE(check->ready());  // waits for the rig
    Frames(20);
    ASSERT_TRUE(check->ready());

    // The meshes return at 60 - 45 = 15 degrees of yaw: hidden at 14, shown at 16. The sign does
    // not matter, so -14 hides them too. The last rows come back from 40 to prove that the switch
    // works in both directions.
    const std::pair<float, bool> table[] = {{0, false}, {14, false}, {16, true}, {40, true}, {-14, false}, {5, false}};
    for (auto [yaw, shown] : table) {
        SCOPED_TRACE(yaw);
        // The ship keeps its rotation and the camera has no parent, so this yaw is the whole angle
        // between the camera and its reference.
        cam->transform()->set_localEulerAngles({0, yaw, 0});
        Frames(1);
        EXPECT_EQ(wideA->enabled(), shown);
        EXPECT_FALSE(wideB->enabled());
        EXPECT_TRUE(narrowA->enabled());  // 30 < 45: never applied
        EXPECT_FALSE(narrowB->enabled());
    }
}

TEST_F(ThrustersTest, FlamesSpeedEffectsAndCullingAllocateNothingInSteadyState) {
    Config::effectQuality.get() = 2;
    Ship s = MakeShip();
    GameObject* fx = GameObject::Create("SpeedEffects");
    auto* streaks = fx->AddComponent<ParticleSystem>();
    auto* sec = fx->AddComponent<SpeedEffectController>();
    // No warp or hyperdrive is assigned to either controller in this test, so both also run
    // without them.
    sec->engine = s.engine;
    SpeedEffectController::SpeedEffect e;
    e.effect = streaks;
    sec->effects.push_back(e);
    auto* dmc = fx->AddComponent<DustMoteController>();
    dmc->dustMotes = fx->AddComponent<ParticleSystem>();
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 90;
    auto* vac = cam->AddComponent<ViewAngleCheck>();
    vac->referenceTransform = s.go->transform();
    ViewAngleCheck::Check c;
    c.go = s.go;
    // As above, 60 degrees switches at a yaw of 15. The camera swings between 0 and 30, so it
    // crosses that limit every 20 frames.
    c.degrees = 60;
    s.go->AddComponent<MeshRenderer>();
    vac->checks.push_back(c);
    // Weaving and changing speed: flames on and off, streaks rate changing, culling switching.
    auto frame = [&](int i) {
        // Phases last 30 frames and repeat after 120. At i = 70 the phase is 2: yaw -1, requested
        // speed 0.3, and the camera at 30 degrees because 70 / 20 is 3, an odd number.
        const int phase = (i / 30) % 4;
        s.engine->SetRequested(phase == 0 ? 1.0f : phase == 2 ? -1.0f : 0.0f, 0, 0);
        s.engine->requested_speed_percentage = phase < 2 ? 1.0f : 0.3f;
        cam->transform()->set_localEulerAngles({0, float((i / 20) % 2) * 30, 0});
        Frames(1);
    };
    // Two full cycles first, so that anything allocated once on first use is done before counting
    // begins. 240 is a multiple of both the 120-frame and the 40-frame cycle, so the counted loop
    // carries on without a jump.
    for (int i = 0; i < 240; ++i) frame(i);
    bool lit = false;
    const long long before = alloc::Now();
    for (int i = 0; i < 240; ++i) {
        frame(i);
        // Gathered in a flag instead of asserted here, which keeps test macros out of the counted
        // stretch. It shows that the flames were really working, so a count of 0 does not come
        // from an idle scene.
        lit |= s.yawNeg->showing();
    }
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_TRUE(lit);
    EXPECT_TRUE(streaks->isPlaying());
}

}  // namespace

namespace {

using ThrusterContentTest = test::WorldTest;

// The shipped ships carry their flames, streaks and motes, wired to their own drives.
TEST_F(ThrusterContentTest, ShipsCarryFlamesAndThePlayerShipItsSpeedEffects) {
    // Ends up as the last ship in the list, whose speed effects are checked below, so PlayerShip4
    // has to stay last.
    GameObject* player = nullptr;
    for (const char* name : {"Fighter", "QuickFighter", "PlayerShip4"}) {
        SCOPED_TRACE(name);
        GameObject* ship = Instantiate(name, Vector3{0, 0, 0}, Quaternion::identity());
        player = ship;
        ASSERT_NE(ship, nullptr);
        auto* thrusters = ship->GetComponentInChildren<Thrusters>(true);
        ASSERT_NE(thrusters, nullptr);
        EXPECT_EQ(thrusters->GetComponentsInChildren<Thruster>(true).size(), 9u);
    }
    // Covers the creation of the three ships together. The message is built only on failure, so
    // front() is not called on an empty log. No frame has run by now, so the links checked below
    // come from creating the ship, not from a later update.
    EXPECT_FALSE(log.CountAtLeast(LogLevel::Warning)) << log.lines().front().message;
    auto* sec = player->GetComponentInChildren<SpeedEffectController>();
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->effects.size(), 2u);
    // Several ships exist at this point, so the drives are compared with the player ship's own
    // components; a link that is merely set could belong to another ship.
    EXPECT_EQ(sec->engine.get(), player->GetComponent<Engine>());
    EXPECT_EQ(sec->warp.get(), player->GetComponent<WarpDrive>());
    EXPECT_TRUE(sec->effects[0].effect.get());
    EXPECT_EQ(sec->effects[1].requiredState, EngineState::Cruise);
    auto* dust = player->GetComponentInChildren<DustMoteController>();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->hyper.get(), player->GetComponent<HyperDrive>());
    EXPECT_TRUE(dust->dustMotes.get());
}

}  // namespace
