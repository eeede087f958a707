// The warp drive: the readiness checklist, denial zones, the pause while the nav arm is closed,
// and the warp-out push and removal.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "missions/navcomp/NavCompControl.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class WarpDriveTest : public test::WorldTest {
protected:
    // The local player's ship facing +z at the origin: body, collider, engine (held still so the
    // test sets its speed), warp drive and a nav arm under it.
    WarpDriveTest() {
        ship = GameObject::Create("Ship");
        ship->set_layer(LayerMask::NameToLayer("Player"));
        body = ship->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        ship->AddComponent<SphereCollider>()->set_radius(3);
        engine = ship->AddComponent<Engine>();
        warp = ship->AddComponent<WarpDrive>();
        ship->AddComponent<PlayerSingleton>();
        GameObject* arm = GameObject::Create("NavArm");
        arm->transform()->SetParent(ship->transform(), false);
        nav = arm->AddComponent<NavCompControl>();
        Frames(1);
        engine->set_enabled(false);
    }

    GameObject* Sphere(const char* name, const char* layer, Vector3 pos, float radius, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(LayerMask::NameToLayer(layer));
        go->transform()->set_position(pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->set_radius(radius);
        c->set_isTrigger(trigger);
        return go;
    }

    // Everything a warp needs: cruising at 260, the nearest rock 1500 away, clear ahead, ready.
    void Ready() {
        Sphere("Rock", "BigMass", {1500, 0, 0}, 50);
        engine->set_State(EngineState::Cruise);
        engine->speed = 260;
        warp->state = EngineState::Ready;
    }
    static Vector3 OffNose(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3::forward(); }

    GameObject* ship;
    Rigidbody* body;
    Engine* engine;
    WarpDrive* warp;
    NavCompControl* nav;
};

TEST_F(WarpDriveTest, CanWarpOnlyWhenEveryCheckPasses) {
    Ready();
    struct Case {
        const char* what;
        float offNose;
        float speed;
        bool destination;
        EngineState state;
        bool expected;
    };
    const Case cases[] = {
        {"2 degrees off the destination", 2, 260, true, EngineState::Ready, true},
        {"3.5 degrees off", 3.5f, 260, true, EngineState::Ready, false},
        {"exactly 250 is too slow", 0, 250, true, EngineState::Ready, false},
        {"no destination", 0, 260, false, EngineState::Ready, false},
        {"drive offline", 0, 260, true, EngineState::Offline, false},
    };
    for (const Case& c : cases) {
        warp->destinationCheck = false;
        if (c.destination) warp->SetDestination(OffNose(c.offNose) * 40);  // normalised by the drive
        engine->speed = c.speed;
        warp->state = c.state;
        warp->WarpStatusCheck();
        EXPECT_EQ(warp->CanWarp(), c.expected) << c.what;
    }
    // Cruising but too slow is told apart from not cruising.
    engine->speed = 250;
    warp->WarpStatusCheck();
    EXPECT_EQ(warp->speedCheck, WarpDrive::SpeedCheck::CruiseTooSlow);
    engine->set_State(EngineState::Active);
    warp->WarpStatusCheck();
    EXPECT_EQ(warp->speedCheck, WarpDrive::SpeedCheck::NormalTooSlow);
    // Without a destination neither alignment nor a clear path is reported.
    warp->destinationCheck = false;
    warp->WarpStatusCheck();
    EXPECT_FALSE(warp->alignmentCheck);
    EXPECT_FALSE(warp->obstructionCheck);
}

TEST_F(WarpDriveTest, BigMassesNearbyAndShipsAheadRefuse) {
    Ready();
    warp->SetDestination(Vector3::forward());
    warp->WarpStatusCheck();
    ASSERT_TRUE(warp->CanWarp());

    // A trigger volume nearby is not a mass; a rock 900 away is.
    Sphere("Nebula", "BigMass", {0, 500, 0}, 100, true);
    warp->WarpStatusCheck();
    EXPECT_TRUE(warp->distanceCheck);
    GameObject* rock = Sphere("Near rock", "BigMass", {-900, 0, 0}, 10);
    warp->WarpStatusCheck();
    EXPECT_FALSE(warp->distanceCheck);
    EXPECT_FALSE(warp->CanWarp());
    DestroyImmediate(rock);

    // Far ahead, any distance: an enemy blocks, a friend does not.
    Sphere("Ally", "Allies", {0, 0, 20000}, 10);
    warp->WarpStatusCheck();
    EXPECT_TRUE(warp->obstructionCheck);
    Sphere("Enemy", "Enemies", {0, 0, 50000}, 10);
    warp->WarpStatusCheck();
    EXPECT_FALSE(warp->obstructionCheck);
    EXPECT_FALSE(warp->CanWarp());
}

TEST_F(WarpDriveTest, DenialZonesCountWhileTheShipIsInside) {
    Ready();
    warp->SetDestination(Vector3::forward());
    GameObject* a = Sphere("Zone A", "Default", {0, 0, 0}, 100, true);
    GameObject* b = Sphere("Zone B", "Default", {150, 0, 0}, 100, true);
    a->set_tag("WarpDenialZone");
    b->set_tag("WarpDenialZone");
    Sphere("Plain trigger", "Default", {75, 0, 0}, 100, true);

    ship->transform()->set_position({75, 0, 0});  // in both zones
    Frames(3);
    EXPECT_EQ(warp->denialCheck, 2);
    ship->transform()->set_position({-50, 0, 0});  // left B, still in A
    Frames(3);
    EXPECT_EQ(warp->denialCheck, 1);
    warp->WarpStatusCheck();
    EXPECT_FALSE(warp->CanWarp());

    // A zone switched off around the ship stops denying.
    a->SetActive(false);
    Frames(3);
    warp->WarpStatusCheck();
    EXPECT_EQ(warp->denialCheck, 0);
    EXPECT_TRUE(warp->CanWarp());

    // A ship switched off inside a zone and brought back outside it is free to warp.
    a->SetActive(true);
    Frames(3);
    ASSERT_EQ(warp->denialCheck, 1);
    // The drive alone switched off and on: its ship never left the zone.
    warp->set_enabled(false);
    warp->set_enabled(true);
    Frames(2);
    EXPECT_EQ(warp->denialCheck, 1);
    ship->SetActive(false);
    ship->transform()->set_position({0, 0, -5000});
    Frames(2);
    ship->SetActive(true);
    Frames(3);
    EXPECT_EQ(warp->denialCheck, 0);
}

TEST_F(WarpDriveTest, TheCheckRunsTwiceASecondForThePlayerAndPausesWhileTheArmIsClosed) {
    Ready();
    warp->SetDestination(Vector3::forward());
    Seconds(0.6f);
    EXPECT_TRUE(warp->CanWarp());

    nav->set_State(NavCompControl::Position::Closed);
    engine->speed = 0;
    Seconds(1);
    EXPECT_EQ(warp->speedCheck, WarpDrive::SpeedCheck::FastEnough);  // kept as it was
    EXPECT_TRUE(warp->CanWarp());

    nav->set_State(NavCompControl::Position::Opening);
    Seconds(0.6f);
    EXPECT_EQ(warp->speedCheck, WarpDrive::SpeedCheck::CruiseTooSlow);
    EXPECT_FALSE(warp->CanWarp());
}

TEST_F(WarpDriveTest, WarpOutPushesForOneSecondThenDisablesAShipThatCanBeReused) {
    body->set_mass(7);
    body->set_isKinematic(true);
    ship->transform()->set_rotation(Quaternion::AngleAxis(90, Vector3::up()));  // nose along +x
    engine->set_State(EngineState::Active);
    warp->WarpOut(WarpDrive::WarpOutAction::Disable);

    Seconds(0.5f);
    EXPECT_EQ(engine->State(), EngineState::Stalled);
    EXPECT_FALSE(body->isKinematic());
    const Vector3 half = body->velocity();
    EXPECT_NEAR(half.x, 25000, 1500);  // 50000 u/s² whatever the mass, along the ship's nose
    EXPECT_NEAR(half.z, 0, 1);

    Seconds(0.7f);  // past the push
    const float pushed = body->velocity().x;
    EXPECT_NEAR(pushed, 50000, 1500);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(body->velocity().x, pushed);  // coasting through the wait
    EXPECT_TRUE(ship->activeSelf());

    Seconds(0.5f);
    EXPECT_FALSE(ship->activeSelf());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(ship->transform()->rotation(), Quaternion::identity());
    // Put back as it was, so that a script can fly it again.
    EXPECT_EQ(engine->State(), EngineState::Active);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(WarpDriveTest, WarpOutDestroys) {
    const Ref<GameObject> shipRef(ship);
    warp->WarpOut(WarpDrive::WarpOutAction::Destroy);
    Seconds(1.9f);
    ASSERT_TRUE(shipRef);
    Seconds(0.3f);
    EXPECT_FALSE(shipRef);

    // Without a body there is no push and no wait.
    GameObject* bare = GameObject::Create("Bare");
    auto* drive = bare->AddComponent<WarpDrive>();
    Ref<GameObject> ref(bare);
    Frames(1);
    drive->WarpOut(WarpDrive::WarpOutAction::Destroy);
    Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
