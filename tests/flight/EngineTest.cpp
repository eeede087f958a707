/*
 * Drives a ship's engine through its states and checks the motion, sounds, stalls and damage that
 * result. Most flight cases call the engine's Step directly with a fixed time step, which keeps
 * speeds and angles exact, while cases that depend on timed waits, such as charging or the restart
 * after a stall, step the whole world. A collision case hands the engine a hand-built Collision,
 * whose impulse decides whether it stalls, hurts the hull, spins the body and asks for an impact
 * effect. The last case checks the engine sound, whose pitch follows speed and state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CachedRandom.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/drives/EnginePitchControl.h"
#include "flight/damage/Health.h"
#include "flight/pool/Pool.h"
#include "flight/damage/Despawner.h"
#include "flight/damage/ImpactManager.h"
#include "flight/PlayerEnvironment.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

constexpr float kDt = 0.02f;

class EngineTest : public test::WorldTest {
protected:
    // Health is optional and goes on before the engine, so it is already on the ship when the
    // engine looks for it. Gravity is off so that the engine alone sets the velocity.
    explicit EngineTest(bool withHealth = false) {
        ship = GameObject::Create("Ship");
        if (withHealth) health = ship->AddComponent<Health>();
        body = ship->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_mass(10);
        audio = ship->AddComponent<AudioSource>();
        // Without this the source could start by itself; the sounds checked must come from the
        // engine.
        audio->playOnAwake = false;
        engine = ship->AddComponent<Engine>();
        engine->oneShotAudio = audio;
        // Each clip is named after its slot, which lets LastSound tell by name which one the
        // engine played.
        for (auto [clip, name] : {std::pair{&engine->chargingSound, "charging"},
                                  {&engine->exitChargingSound, "exitCharging"},
                                  {&engine->enterCruiseSound, "enterCruise"},
                                  {&engine->exitCruiseSound, "exitCruise"},
                                  {&engine->cannotCruiseSound, "cannotCruise"},
                                  {&engine->stallSound, "stall"},
                                  {&engine->restartSound, "restart"}})
            *clip = AudioClip::Create(name, 0.5f);
        engine->strafe_rl.present = true;
        engine->strafe_rl.max = 10;
        engine->strafe_rl.min = -10;
        // 1000 x 0.02 is 20, past the limit of 10, so a single step ends exactly at the limit.
        engine->strafe_rl.rate = 1000;  // full strafe speed in one step
    }
    // Steps the engine alone, `seconds` long.
    void Fly(float seconds) {
        // Rounded before the cast, since float division can land just under a whole number: 9.9 /
        // 0.02 must give 495 steps, not 494.
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) engine->Step(kDt);
    }
    // Reads the clip left on the source, so it still answers after the sound has ended. Empty
    // means that no clip was set.
    std::string LastSound() const { return audio->clip ? audio->clip->name() : ""; }

    GameObject* ship;
    Health* health = nullptr;
    Rigidbody* body;
    AudioSource* audio;
    Engine* engine;
};

TEST_F(EngineTest, EachStateDecidesRotationStrafeAndSpeed) {
    struct Row {
        EngineState state;
        bool turns, strafes;
        float speedAfter;  // from 100 with a full request and speedRate 20, one 0.02 s step
        bool bodyZeroed;   // the body's velocity set to zero rather than left alone or flown
        bool bodyLeft;     // the body's velocity not touched
    };
    const Row rows[] = {
        {EngineState::Offline, false, false, 0, true, false},
        {EngineState::Jammed, false, false, 0, true, false},
        {EngineState::Ready, false, false, 0, true, false},
        {EngineState::None, false, false, 0, true, false},
        {EngineState::Stalled, false, false, 0, false, true},
        {EngineState::Docking, false, false, 0, false, true},
        {EngineState::Charging, false, false, 100.4f, false, false},
        {EngineState::Cruise, false, false, 100.4f, false, false},
        {EngineState::Active, true, true, 100.4f, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.state));
        // The rows share one ship, so rotation, speed, strafe speed and body velocity are reset
        // for each. The speed is set after the state, so a change made on entering the state
        // cannot leak into the result.
        ship->transform()->set_rotation(Quaternion::identity());
        engine->set_State(r.state);
        engine->speed = 100;
        engine->strafe_rl.speed = 0;
        // An uneven marker velocity, distinct from zero and from flight along an axis, which tells
        // a body left alone from one that was stopped or flown.
        body->set_velocity({1, 2, 3});
        // Asks for a turn, a full sideways strafe and full forward speed together; the state
        // decides which of them are honoured.
        engine->SetRequested(1, 0, 0, 1, 0, 1);
        engine->Step(kDt);
        EXPECT_EQ(Quaternion::Angle(ship->transform()->rotation(), Quaternion::identity()) > 0.5f, r.turns);
        EXPECT_NEAR(engine->speed, r.speedAfter, 1e-3f);
        const Vector3 v = body->velocity();
        if (r.bodyZeroed) {
            EXPECT_EQ(v, Vector3::zero());
        }
        if (r.bodyLeft) {
            EXPECT_EQ(v, (Vector3{1, 2, 3}));
        }
        if (!r.bodyZeroed && !r.bodyLeft) {
            // Measured in the ship's own frame, because the Active row has just turned and its
            // world velocity no longer lies along the world axes.
            const Vector3 local = ship->transform()->InverseTransformDirection(v);
            EXPECT_NEAR(local.z, r.speedAfter, 1e-2f);
            EXPECT_NEAR(local.x, r.strafes ? 10.0f : 0.0f, 1e-3f);
        }
    }
}

TEST_F(EngineTest, SpeedRampsAtItsRateAndNeverGoesBelowZero) {
    engine->SetRequested(0, 0, 0, 0, 0, 1);
    // At 20 a second the full 200 takes 10 s, so 9.9 s gives about 198 and the last five steps
    // complete it. The drop to 100 takes 5 s in the same way.
    Fly(9.9f);
    EXPECT_LT(engine->speed, 200);
    Fly(0.1f);
    EXPECT_NEAR(engine->speed, 200, 1e-2f);
    engine->SetRequested(0.5f);
    Fly(4.9f);
    EXPECT_GT(engine->speed, 100);
    Fly(0.1f);
    EXPECT_NEAR(engine->speed, 100, 1e-3f);
    engine->SetRequested(-1);
    // From 100 the speed reaches zero after 5 s, and the sixth second would carry it to -20 if it
    // were not held at zero. The request itself keeps its negative value.
    Fly(6);
    EXPECT_EQ(engine->speed, 0);
    EXPECT_EQ(engine->requested_speed, -200);
}

TEST_F(EngineTest, CruiseChargesThreeSecondsThenFliesStraightAtTwiceFullSpeed) {
    int changes = 0;
    // Counts state changes from before the refused toggle, so the later total of 2, for Charging
    // and Cruise, also proves that a refusal raises no event.
    auto listening = engine->onEngineStateChanged.Add([&](Engine*) { ++changes; });
    engine->speed = 190;  // exactly 95 %: not above it
    engine->ToggleCruise();
    EXPECT_EQ(engine->State(), EngineState::Active);
    EXPECT_EQ(LastSound(), "cannotCruise");
    engine->speed = 191;
    engine->ToggleCruise();
    EXPECT_EQ(engine->State(), EngineState::Charging);
    EXPECT_EQ(LastSound(), "charging");
    // Charging is real game time: step the world.
    engine->SetRequested(1, 1, 1, 1, 1, 0);
    // From 191 the missing 9 units take 0.45 s at 20 a second, so full speed is reached well
    // within the charge although the speed request is 0.
    Seconds(2.9f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Charging);
    EXPECT_EQ(Quaternion::Angle(ship->transform()->rotation(), Quaternion::identity()), 0);
    EXPECT_NEAR(engine->speed, 200, 1e-2f);  // charging asks for full speed whatever the request
    Seconds(0.2f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Cruise);
    EXPECT_EQ(LastSound(), "enterCruise");
    EXPECT_EQ(changes, 2);
    // The speed gains another 200 at 20 a second, which takes 10 s, and the steering requests
    // still in force must not turn the ship.
    Fly(10);
    EXPECT_NEAR(engine->speed, 400, 1e-2f);
    EXPECT_FLOAT_EQ(engine->effectiveMaxForwardSpeed, 400);
    EXPECT_EQ(Quaternion::Angle(ship->transform()->rotation(), Quaternion::identity()), 0);

    // Out of cruise with a full request: down by twice the rate, then onto full speed.
    engine->ToggleCruise();
    EXPECT_EQ(LastSound(), "exitCruise");
    engine->SetRequested(0, 0, 0, 0, 0, 1);
    Fly(1);
    EXPECT_NEAR(engine->speed, 360, 1e-2f);
    // 198 steps of 0.8 take 158.4 off 360, leaving 201.6. The next two steps give 200.8 and 200,
    // apart from rounding, and the third removes that rounding.
    Fly(3.96f);
    EXPECT_NEAR(engine->speed, 201.6f, 1e-2f);
    engine->Step(kDt);
    EXPECT_NEAR(engine->speed, 200.8f, 1e-2f);
    engine->Step(kDt);
    EXPECT_NEAR(engine->speed, 200, 1e-2f);
    engine->Step(kDt);
    EXPECT_EQ(engine->speed, 200);  // within a step of full speed it snaps there
}

TEST_F(EngineTest, RotationTurnsYawThenPitchThenRollAboutTheShipsOwnAxes) {
    engine->yawRate = engine->pitchRate = engine->rollRate = 90;
    engine->SetRequested(1, 1, 1);
    // One second at 90 degrees a second makes each turn a quarter circle, where a wrong order
    // shows up as a wholly different attitude.
    engine->Step(1);
    const Quaternion q = ship->transform()->rotation();
    const Quaternion expected = Quaternion::AngleAxis(90, Vector3::up()) *
                                Quaternion::AngleAxis(90, Vector3::right()) *
                                Quaternion::AngleAxis(90, Vector3::forward());
    EXPECT_LT(Quaternion::Angle(q, expected), 0.01f);
    // Yaw 90 puts the nose right, pitch 90 then lowers it, roll 90 then lifts the right wing.
    EXPECT_LT((q * Vector3::forward() - (Vector3{0, -1, 0})).magnitude(), 1e-4f);
    // Traced through the product from right to left: roll takes the right wing to up, pitch takes
    // up to forward, and yaw takes forward to the right.
    EXPECT_LT((q * Vector3::right() - (Vector3{1, 0, 0})).magnitude(), 1e-4f);
    EXPECT_LT((q * Vector3::up() - (Vector3{0, 0, 1})).magnitude(), 1e-4f);
}

TEST_F(EngineTest, DegreeSteeringTurnsByTheRemainingAngleAtTheRates) {
    engine->SetRequestedRotation(10, 0);
    Fly(0.1f);  // 5 of the 10 degrees at 50 degrees/s
    Vector3 f = ship->transform()->forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 5, 0.05f);
    // The 5 degrees left need 0.1 s more. The rest of the second checks that the turn stops at 10
    // and does not run on at the rate.
    Fly(1);
    engine->SetRequestedRotation(0, -3);
    Fly(1);
    f = ship->transform()->forward();
    // A pitch-only request must leave the heading at 10 degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 10, 0.05f);
    EXPECT_NEAR(std::asin(f.y) * 180 / 3.14159265f, 3, 0.05f);  // negative pitch lifts the nose
}

TEST_F(EngineTest, KinematicShipMovesItsTransform) {
    body->set_isKinematic(true);
    engine->speed = 100;
    // Half of 200 is the present speed of 100, so the speed stays level and the distance is
    // exactly 100 x 0.5. Yaw 90 points the nose along +x.
    engine->SetRequested(0, 0, 0, 0, 0, 0.5f);
    ship->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    engine->Step(0.5f);
    EXPECT_LT((ship->transform()->position() - (Vector3{50, 0, 0})).magnitude(), 1e-3f);
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

// Adds a hull and a neutral rock to the ship. With the ship's mass of 10 the impulse is ten times
// the closing speed, so the stall limit of 1000 lies at speed 100.
class EngineCollisionTest : public EngineTest {
protected:
    EngineCollisionTest() : EngineTest(true) {
        engine->stallImpulse = 1000;
        engine->minImpactDamageToInflict = 3;
        rock = GameObject::Create("Rock");
        rock->AddComponent<Enemy>()->team = Team::Neutral;
        auto* cr = GameObject::Create("Random")->AddComponent<CachedRandom>();
        cr->Generate();
        // Taken right after generation, before anything draws from the table: the first stall is
        // expected to use entry 0 as its spin.
        firstSpin = cr->inSpheres.array[0];
        Frames(1);  // Awake found the health
    }
    // A hit by the rock at this closing speed; masses 10 + none.
    void Hit(Vector3 relative) {
        Collision c;
        c.gameObject = rock;
        c.transform = rock->transform();
        c.relativeVelocity = relative;
        engine->OnCollisionEnter(c);
    }
    GameObject* rock;
    Vector3 firstSpin;
};

TEST_F(EngineCollisionTest, HeavyHitStallsDamagesSpinsAndRestartsAfterTwoSeconds) {
    Hit({0, 0, -50});  // impulse 500: below the stall impulse
    EXPECT_EQ(engine->State(), EngineState::Active);
    Hit({0, 0, -200});  // 2000: log10 3.3 -> damage 16, 19 or 23
    EXPECT_EQ(engine->State(), EngineState::Stalled);
    EXPECT_EQ(LastSound(), "stall");
    // The product of log10(2000) = 3.301 and the draw is cut down to a whole number: 5 gives 16.5
    // and so 16, 6 gives 19, 7 gives 23.
    EXPECT_TRUE(health->health == 100 - 16 || health->health == 100 - 19 || health->health == 100 - 23)
        << health->health;
    EXPECT_EQ(health->MostAppliedDamage(), Team::Neutral);  // the rock's side
    EXPECT_EQ(health->damagePerTeam[size_t(Team::Neutral)], 100 - health->health);
    // The ship is thrown off at half the relative velocity of the hit.
    EXPECT_EQ(body->velocity(), (Vector3{0, 0, -100}));
    EXPECT_EQ(body->angularVelocity(), firstSpin);
    Seconds(1.9f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Stalled);
    EXPECT_EQ(engine->speed, 0);
    Seconds(0.2f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Active);
    EXPECT_EQ(LastSound(), "restart");
}

TEST_F(EngineCollisionTest, DamageDrawIsAWholeNumberFromFiveToSeven) {
    engine->minImpactDamageToInflict = 1;
    health->health = 100000;  // alive through every hit
    int fives = 0, sixes = 0, sevens = 0;
    for (int i = 0; i < 90; ++i) {
        const int before = health->health;
        Hit({0, 0, -1000});  // impulse 10^4: damage 4 x 5, 4 x 6 or 4 x 7
        const int d = before - health->health;
        fives += d == 20 ? 1 : 0;
        sixes += d == 24 ? 1 : 0;
        sevens += d == 28 ? 1 : 0;
    }
    // Another draw would give a different loss, 32 for an 8 for example, and the three counts
    // would then not add up to 90. No time passes between hits, so a stalled ship goes on taking
    // damage.
    EXPECT_EQ(fives + sixes + sevens, 90);
    EXPECT_GT(fives, 0);
    EXPECT_GT(sixes, 0);
    EXPECT_GT(sevens, 0);
}

TEST_F(EngineCollisionTest, SecondStallStartsTheWaitAgain) {
    Hit({0, 0, -200});
    Seconds(1.5f, kDt);
    Hit({0, 0, -200});
    Seconds(1.5f, kDt);  // 3 s after the first stall, 1.5 s after the second
    EXPECT_EQ(engine->State(), EngineState::Stalled);
    // The first wait would have ended at 2 s; the second began at 1.5 s and ends at 3.5 s, and
    // this takes the clock to 3.6 s.
    Seconds(0.6f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Active);
}

TEST_F(EngineCollisionTest, DeadOrDockedShipNeverRestarts) {
    Hit({0, 0, -200});
    // Set directly and not through damage, so the restart has to look at health when its wait
    // ends.
    health->health = 0;
    Seconds(2.5f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Stalled);

    health->health = 100;
    auto* env = ship->AddComponent<PlayerEnvironment>();
    env->set_Environment(PlayerStartLocation::Dock);
    // The engine is still stalled from the first half. This hit starts a new wait, which would
    // bring the healthy ship back if it were not docked.
    Hit({0, 0, -200});
    Seconds(2.5f, kDt);
    EXPECT_EQ(engine->State(), EngineState::Stalled);
}

TEST_F(EngineCollisionTest, DamagingHitAsksForAnImpactEffectAtTheFirstContact) {
    // The effects shown so far: pooled instances out of the pool.
    auto shown = [] {
        int n = 0;
        // Counts names that begin with ImpactGeneric, since rfind from position 0 matches at the
        // start alone, and pooled copies may carry a suffix.
        for (Despawner* d : FindObjectsOfType<Despawner>()) n += d->gameObject()->name().rfind("ImpactGeneric", 0) == 0;
        return n;
    };
    Hit({0, 0, -200});  // no impact manager: nobody to ask
    GameObject* impacts = GameObject::Create("Impacts");
    impacts->AddComponent<Pool>();
    // Kept inactive while the effect is assigned, so the manager wakes with its generic effect in
    // place.
    impacts->SetActive(false);
    impacts->AddComponent<ImpactManager>()->genericEffect = TemplateRef{"ImpactGeneric"};
    impacts->SetActive(true);
    Seconds(2.1f, kDt);
    Hit({0, 0, -200});  // no contact points: nothing to place an effect at
    EXPECT_EQ(shown(), 0);
    Seconds(2.1f, kDt);

    // Two contacts far apart show which one is used. The array must outlive the Collision that
    // refers to it.
    const ContactPoint contacts[2] = {{{1, 2, 3}, {0, 0, 1}}, {{9, 9, 9}, {1, 0, 0}}};
    Collision c;
    c.gameObject = rock;
    c.transform = rock->transform();
    c.contacts = contacts;
    c.relativeVelocity = {0, 0, -50};  // below the stall impulse
    // At impulse 500 there is no damage and so no effect, even though a contact point is given.
    engine->OnCollisionEnter(c);
    EXPECT_EQ(shown(), 0);
    engine->surface = Surface::PlayerShip;
    c.relativeVelocity = {0, 0, -200};
    engine->OnCollisionEnter(c);
    ASSERT_EQ(shown(), 1);
    for (Despawner* d : FindObjectsOfType<Despawner>()) {
        EXPECT_EQ(d->transform()->position(), (Vector3{1, 2, 3}));  // at the first contact
    }
}

TEST_F(EngineCollisionTest, PickupsAndBodilessShipsIgnoreCollisions) {
    rock->set_tag("Pickup");
    Hit({0, 0, -200});
    EXPECT_EQ(engine->State(), EngineState::Active);

    GameObject* bare = GameObject::Create("Bare");
    auto* e = bare->AddComponent<Engine>();
    Frames(1);
    Collision c;
    // An impulse this large would stall any engine that reached the calculation; without a body it
    // is turned away first and a message is logged.
    c.relativeVelocity = {0, 0, -1e6f};
    e->OnCollisionEnter(c);
    EXPECT_EQ(e->State(), EngineState::Active);
    EXPECT_TRUE(log.Contains("Ignoring collision for Bare as it didn't have a rigidbody"));
}

}  // namespace

namespace {

TEST_F(EngineTest, EngineSoundPitchFollowsSpeedInItsStates) {
    auto* soundObject = GameObject::Create("EngineSound");
    soundObject->transform()->SetParent(ship->transform(), false);
    auto* source = soundObject->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // It sits on a child object and is handed no engine, so it has to find the one on the ship.
    auto* pitch = soundObject->AddComponent<EnginePitchControl>();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(source->pitch, 0.25f);  // at standstill
    engine->MaxSpeed();
    Frames(1, kDt);
    // The pitch runs in a straight line from 0.25 at rest to 1.5 at top speed: 0.25 + 1.25 x speed
    // / maximum.
    EXPECT_NEAR(source->pitch, 1.5f, 1e-3f);
    engine->set_State(EngineState::Cruise);
    Frames(1, kDt);
    EXPECT_EQ(source->pitch, 0);  // plays only in Active by default
    pitch->statesToPlay.push_back(EngineState::Cruise);
    Frames(1, kDt);  // against the doubled top speed
    // The maximum is now 400, so a speed just over 200 sounds at about 0.88 and not at 1.5. The
    // live speed is used because the engine gains a little in each stepped frame.
    EXPECT_NEAR(source->pitch, 0.25f + 1.25f * engine->speed / 400, 1e-3f);
    engine->set_State(EngineState::Stalled);
    Frames(1, kDt);
    EXPECT_EQ(source->pitch, 0);
}

}  // namespace
