// The hangar: its doors' states and animation events, and the docking sequence that takes the
// player's ship from the trigger to the clamp and the docked report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerShipFixture.h"
#include "core/GameEvents.h"
#include "flight/LineRendererFollow.h"
#include "flight/radarTracked.h"
#include "flight/station/Hanger.h"
#include "flight/station/HangerDoors.h"
#include "flight/station/OpenCloseHanger.h"
#include "missions/navcomp/NavCompController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"

using plat::GameObject;
using plat::Quaternion;
using plat::Vector3;
using State = HangerDoors::DoorState;

namespace {

// The parent is set with false and the local values are written afterwards, so `at` and `euler`
// are in the parent's space. A child at (0, -18, 20) of the station at (0, 0, 100) stands at (0,
// -18, 120) in the world.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 at, Vector3 euler = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->set_localPosition(at);
    go->transform()->set_localEulerAngles(euler);
    return go;
}

// Doors with the game's door clips on two leaves.
HangerDoors* MakeDoors(GameObject* parent, State state) {
    GameObject* go = Child(parent, "Doors", {0, 0, -40});
    Child(go, "Left", {-18, 0, -3});
    Child(go, "Right", {18, 0, -3});
    auto* doors = go->AddComponent<HangerDoors>();
    // Set straight after AddComponent and before a frame runs, because the doors' starting state
    // decides their pose and whether the interior shows; the open doors in the states test depend
    // on this.
    doors->state = state;
    std::vector<std::string> errors;
    go->AddComponent<plat::Animator>()->set_controller(plat::AnimatorController::Load("Hangar Doors", errors));
    EXPECT_TRUE(errors.empty());
    // Nothing plays by itself, so isPlaying() in the tests reports a sound the doors started.
    go->AddComponent<plat::AudioSource>()->playOnAwake = false;
    return doors;
}

// Surrounds the base fixture's player ship with a complete hangar: trigger box, doors, lights,
// clamp and two beams, each starting in its idle state so that a test can see docking change it.
// Tests either call DockPlayerShip directly or fly the ship into the trigger.
class HangarTest : public test::PlayerShipTest {
protected:
    HangarTest() {
        station = GameObject::Create("Hangar 1");
        station->set_tag("Hanger");
        station->transform()->set_position({0, 0, 100});
        auto* box = station->AddComponent<plat::BoxCollider>();
        box->set_isTrigger(true);
        // Centred on the station at z = 100 and 80 deep, the trigger spans z 60 to 140. Its front
        // face at 60 is also where the doors stand, at local z -40.
        box->set_size({60, 30, 80});
        blip = station->AddComponent<radarTracked>();
        blip->set_enabled(false);
        beamSound = station->AddComponent<plat::AudioSource>();
        beamSound->playOnAwake = false;
        beamSound->clip = std::make_shared<plat::AudioClip>("hum", 3.0f);
        beamSound->loop = true;
        hanger = station->AddComponent<Hanger>();
        hanger->id = 1;
        hanger->doors = doors = MakeDoors(station, State::Closed);
        lights = Child(station, "Docking Lights", {0, -17, 0});
        lights->SetActive(false);
        hanger->dockingEffects = {lights};
        hanger->dockingMidpoint = Child(station, "Midpoint", {0, -4, 0});
        // Turned half round: a ship that flew in along +z is set down facing -z, back towards the
        // mouth.
        hanger->dockingClampRestPosition = rest = Child(station, "Rest", {0, -11.5f, 20}, {0, 180, 0});
        // Starts tipped 80 degrees back, so the test can see it swing to the identity rotation.
        hanger->dockingClamp = clamp = Child(station, "Clamp", {0, -18, 20}, {-80, 0, 0});
        hanger->tractorBeamSound = beamSound;
        for (float x : {-14.0f, 14.0f}) {
            GameObject* b = Child(station, "Beam", {x, 16, 25});
            b->AddComponent<plat::LineRenderer>();
            hanger->tractorBeams.emplace_back(b->AddComponent<LineRendererFollow>());
            // Switched off after its components are added; docking has to switch the beams on and
            // let them go again.
            b->SetActive(false);
        }
        nav = Child(ship, "NavComp", {})->AddComponent<NavCompController>();
        // Stores the time of each report, so tests can check both how many came and when. The
        // handler writes into dockedAt, which is declared before the subscription and therefore
        // destroyed after it.
        docked = GameEvents::Get().docked.Add([this] { dockedAt.push_back(plat::Time::time); });
        // Gives the new components one frame to start before a test body calls them.
        NextFrame();
    }

    float BeamWidth(int i) const {
        return hanger->tractorBeams[size_t(i)]->GetComponent<plat::LineRenderer>()->widthMultiplier;
    }
    // The ship flying along +z at `speed`, the engine holding it there.
    void Cruising(float speed) {
        // The current and the requested speed are set together, so the engine has no reason to
        // speed up or slow down. The request is a fraction of maxForwardSpeed, and the frame that
        // follows lets the speed reach the body.
        engine->speed = speed;
        engine->requested_speed_percentage = speed / engine->maxForwardSpeed;
        NextFrame();
    }
    plat::Rigidbody* Body() const { return ship->GetComponent<plat::Rigidbody>(); }

    GameObject* station;
    Hanger* hanger;
    HangerDoors* doors;
    radarTracked* blip;
    plat::AudioSource* beamSound;
    GameObject *lights, *rest, *clamp;
    NavCompController* nav;
    std::vector<double> dockedAt;
    plat::Subscription docked;
};

TEST_F(HangarTest, BeamsStopTheShipWithinTheSlowDownTimeWideningToFullWidth) {
    struct Case {
        float speed;
        float stoppedWithin;  // seconds
    };
    // A fast ship is stopped in 0.5 s; one already slower than 1 u/s is held at once.
    for (const Case c : {Case{50, 0.5f}, Case{0.5f, 0.02f}}) {
        SCOPED_TRACE(c.speed);
        Cruising(c.speed);
        ASSERT_NEAR(Body()->velocity().magnitude(), c.speed, 0.5f);
        const double start = plat::Time::time;
        hanger->DockPlayerShip();
        EXPECT_FALSE(health->enabled());
        EXPECT_EQ(engine->State(), EngineState::Docking);
        // Below any real width, so the first comparison passes even when the beam starts at 0.
        float lastWidth = -1;
        bool sawHalfSpeed = false;
        // The one-second limit ends the loop if the ship is never held; the checks after it then
        // fail instead of the test hanging.
        while (!Body()->isKinematic() && plat::Time::time - start < 1) {
            NextFrame();
            const double t = plat::Time::time - start;
            // On the frame that holds the ship the speed is already zero, so the checks on the
            // slow-down must not see it.
            if (Body()->isKinematic()) break;
            // The width follows the slow-down: k x 25 with k the share of the slow-down time gone.
            EXPECT_GE(BeamWidth(0), lastWidth);
            EXPECT_NEAR(BeamWidth(1), BeamWidth(0), 1e-6f);
            lastWidth = BeamWidth(0);
            // Frames are about 0.014 s apart, so this 0.02 s window catches at least one. At 0.25
            // s of 0.5 s, k is 0.5: the speed is 25 of 50 and the width 12.5 of 25.
            if (std::abs(t - 0.25) < 0.01) {
                EXPECT_NEAR(Body()->velocity().magnitude(), c.speed / 2, 2);
                EXPECT_NEAR(BeamWidth(0), 12.5f, 1);
                sawHalfSpeed = true;
            }
        }
        EXPECT_TRUE(Body()->isKinematic());
        // One frame of slack, because the stop is noticed on the first frame past its time.
        EXPECT_LE(plat::Time::time - start, double(c.stoppedWithin) + 1.0 / 72);
        EXPECT_EQ(Body()->velocity(), Vector3::zero());
        EXPECT_EQ(BeamWidth(0), 25);
        // The slow ship is held long before 0.25 s, so it must never reach the halfway check.
        EXPECT_EQ(sawHalfSpeed, c.speed > 1);
        for (auto& b : hanger->tractorBeams) {
            EXPECT_TRUE(b->gameObject()->activeSelf());
            EXPECT_EQ(b->startObject.get(), b->gameObject());
            EXPECT_EQ(b->endObject.get(), ship);
        }
        EXPECT_TRUE(beamSound->isPlaying());

        // Ready for the next case: the sequence runs out, then the ship flies again.
        Seconds(10);
        ASSERT_FALSE(hanger->docking);
        // Docking leaves the body kinematic, the health disabled and the engine offline; without
        // undoing all three the next case could not cruise or show the changes again.
        Body()->set_isKinematic(false);
        health->set_enabled(true);
        engine->set_State(EngineState::Active);
    }
}

TEST_F(HangarTest, NothingDamagesTheShipOnceTheBeamsHold) {
    Cruising(50);
    // Proves that damage counts before docking, so the unchanged 90 later means something.
    health->OnDamage(10, Team::Enemy, 0);
    ASSERT_EQ(health->health, 90);
    hanger->DockPlayerShip();
    // 22 hits over 11 s outlast the 0.5 s stop and the 9.7 s sequence, so the last ones land after
    // the docked report.
    for (float t = 0; t < 11; t += 0.5f) {
        health->OnDamage(10, Team::Enemy, 0);
        Seconds(0.5f);
    }
    EXPECT_EQ(health->health, 90);
    EXPECT_EQ(dockedAt.size(), 1u);
}

TEST_F(HangarTest, TheWholeSequenceFromTheTriggerToDockedTakes9Point7SecondsAfterTheStop) {
    hanger->OpenForDocking();
    EXPECT_TRUE(blip->enabled());
    EXPECT_TRUE(lights->activeSelf());
    // The checks at 2.9 s and 3.1 s bracket a three-second wait before the doors move.
    Seconds(2.9f);
    EXPECT_EQ(doors->state, State::Closed);
    Seconds(0.2f);
    EXPECT_EQ(doors->state, State::Opening);
    Seconds(4);
    ASSERT_EQ(doors->state, State::Open);

    // Flown in through the trigger from in front of the mouth.
    env->canDock = true;
    // With radius 3 the sphere touches the trigger when the ship is at z = 57. Stopping from 50
    // u/s in 0.5 s takes about 12.5 more units, so the ship is held near z = 70.
    ship->AddComponent<plat::SphereCollider>()->set_radius(3);
    ship->transform()->set_position({0, 0, 40});
    Cruising(50);
    double stopped = -1;
    for (int i = 0; i < 72 * 3 && stopped < 0; ++i) {
        NextFrame();
        if (Body()->isKinematic()) stopped = plat::Time::time;
    }
    ASSERT_GT(stopped, 0);
    EXPECT_TRUE(hanger->docking);
    EXPECT_FALSE(blip->VisibleOnRadar());
    const Vector3 held = ship->transform()->position();
    EXPECT_GT(held.z, 60);  // inside the mouth, within half a second of it

    // Carried to the midpoint (4 s) while the clamp springs upright (2 s).
    Seconds(2.05f);
    EXPECT_LT(Quaternion::Angle(clamp->transform()->localRotation(), Quaternion::identity()), 0.01f);
    Seconds(2);
    EXPECT_LT((ship->transform()->position() - hanger->dockingMidpoint->transform()->position()).magnitude(), 1e-3f);
    // Turned to the clamp's rotation, then set down on it with the beams let go.
    Seconds(2.1f);
    EXPECT_LT(Quaternion::Angle(ship->transform()->rotation(), rest->transform()->rotation()), 0.01f);
    // Still on at 6.15 s after the stop and off at 6.25 s: the beams hold through the turn and let
    // go as the ship starts down.
    EXPECT_TRUE(hanger->tractorBeams[0]->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(hanger->tractorBeams[0]->gameObject()->activeSelf());
    Seconds(2.55f);
    EXPECT_LT((ship->transform()->position() - rest->transform()->position()).magnitude(), 1e-3f);
    EXPECT_EQ(doors->state, State::Closing);
    EXPECT_FALSE(lights->activeSelf());
    EXPECT_FALSE(beamSound->isPlaying());
    // At 8.8 s the ship is already down and the doors are closing, but the report is still to
    // come.
    EXPECT_TRUE(dockedAt.empty());
    EXPECT_EQ(engine->State(), EngineState::Docking);

    Seconds(1);
    ASSERT_EQ(dockedAt.size(), 1u);
    // Each of the four waits ends on the first frame past it.
    EXPECT_NEAR(dockedAt[0] - stopped, 9.7, 4.0 / 72);
    EXPECT_EQ(engine->State(), EngineState::Offline);
    EXPECT_EQ(env->Environment(), PlayerStartLocation::Dock);  // the clamp is inside the trigger
    Seconds(4);
    EXPECT_EQ(doors->state, State::Closed);
    // The doors finishing their close must not cause a second report.
    EXPECT_EQ(dockedAt.size(), 1u);
    EXPECT_FALSE(log.Contains("docking goes on without"));
}

TEST_F(HangarTest, AShipWithoutThePartsDockingDrivesStillDocksAndSaysWhatWasMissing) {
    GameObject* bare = GameObject::Create("Shuttle");
    bare->transform()->set_position({0, 0, 80});
    // Docking takes its ship from this singleton, so the swap sends the bare object through the
    // sequence.
    PlayerSingleton::player = plat::Ref<GameObject>(bare);
    hanger->DockPlayerShip();
    // There is no body to slow down, so the 9.7 s count from the call; 9.8 s leaves room for the
    // frames the waits overrun.
    Seconds(9.8f);
    EXPECT_TRUE(log.Contains("has no Health Engine Rigidbody nav computer; docking goes on without"));
    EXPECT_EQ(dockedAt.size(), 1u);
    EXPECT_LT((bare->transform()->position() - rest->transform()->position()).magnitude(), 1e-3f);
    EXPECT_EQ(log.CountAtLeast(plat::LogLevel::Error), 0);
}

TEST_F(HangarTest, DoorsMoveOnlyAlongTheirStatesAndTheirAnimationEvents) {
    GameObject* interior = Child(station, "Interior", {});
    doors->interior = interior;
    auto* source = doors->GetComponent<plat::AudioSource>();
    doors->openingSound = std::make_shared<plat::AudioClip>("open", 1.0f);
    doors->closingSound = std::make_shared<plat::AudioClip>("shut", 1.0f);
    const GameObject* left = doors->transform()->Find("Left")->gameObject();

    doors->CloseDoors();  // closed: nothing
    Frames(2);
    EXPECT_EQ(doors->state, State::Closed);
    doors->OpenDoors();
    EXPECT_EQ(doors->state, State::Opening);
    EXPECT_TRUE(interior->activeSelf());
    EXPECT_TRUE(source->isPlaying());
    Seconds(1);
    const float leftAt = left->transform()->localPosition().x;
    EXPECT_LT(leftAt, -19);
    // Opening: neither another open nor a close touches it.
    doors->OpenDoors();
    doors->CloseDoors();
    Frames(1);
    EXPECT_EQ(doors->state, State::Opening);
    // Had either call restarted the clip, the leaf would have jumped back towards -18, to the
    // right of leftAt.
    EXPECT_LE(left->transform()->localPosition().x, leftAt);
    Seconds(3.1f);
    EXPECT_EQ(doors->state, State::Open);
    EXPECT_NEAR(left->transform()->localPosition().x, -57, 0.01f);
    doors->OpenDoors();  // open: nothing
    Seconds(1);
    EXPECT_EQ(doors->state, State::Open);

    doors->set_enabled(false);  // disabled: no close
    doors->CloseDoors();
    EXPECT_EQ(doors->state, State::Open);
    doors->set_enabled(true);
    // Silences the source, so the next isPlaying() can only come from the closing sound.
    source->Stop();
    doors->CloseDoors();
    EXPECT_EQ(doors->state, State::Closing);
    Seconds(3.7f);
    EXPECT_FALSE(source->isPlaying());  // the bang is at the leaves' meeting, 0.95 of the way
    // The clip runs 4 s, so 0.95 of it is 3.8 s: silent at 3.7 s, sounding at 3.95 s. The same
    // moment sets Closed, a little before the leaves come to rest.
    Seconds(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(doors->state, State::Closed);
    EXPECT_FALSE(interior->activeSelf());
    Seconds(0.5f);
    EXPECT_NEAR(left->transform()->localPosition().x, -18, 0.01f);

    // Doors set open in the scene start open, their interior showing.
    GameObject* other = GameObject::Create("Other Hangar");
    HangerDoors* open = MakeDoors(other, State::Open);
    GameObject* otherInterior = Child(other, "Interior", {});
    // Hidden beforehand, so that its showing is the doors' doing.
    otherInterior->SetActive(false);
    open->interior = otherInterior;
    Frames(2);
    EXPECT_TRUE(otherInterior->activeSelf());
    // Two frames are far too few for the 4 s clip, so the leaves must have started in the open
    // pose.
    EXPECT_NEAR(open->transform()->Find("Right")->localPosition().x, 57, 0.01f);
    open->CloseDoors();
    EXPECT_EQ(open->state, State::Closing);
}

TEST_F(HangarTest, ADisplayHangarOpensAndClosesEveryFiveSeconds) {
    // It is given no reference, yet it drives the fixture's doors. The first opening falls at
    // about 2 s, then the direction flips at about 7 s and 12 s, which the checks bracket.
    GameObject::Create("Display")->AddComponent<OpenCloseHanger>();
    Seconds(1.9f);
    EXPECT_EQ(doors->state, State::Closed);
    Seconds(0.2f);
    EXPECT_EQ(doors->state, State::Opening);
    Seconds(4.8f);
    EXPECT_EQ(doors->state, State::Open);
    Seconds(0.2f);
    EXPECT_EQ(doors->state, State::Closing);
    Seconds(5);
    EXPECT_EQ(doors->state, State::Opening);
}

}  // namespace
