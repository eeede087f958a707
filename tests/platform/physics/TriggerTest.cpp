#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

using namespace phystest;

namespace {

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        zone = Make("zone", {0, 0, 0}, "Collectibles");
        Box(zone, {4, 4, 4}, true);
        zoneLog = zone->AddComponent<Recorder>();
    }
    GameObject* Ship(Vector3 at, Vector3 velocity) {
        GameObject* ship = Make("ship", at, "Player");
        Sphere(ship, 0.5f);
        Body(ship, velocity);
        shipLog = ship->AddComponent<Recorder>();
        return ship;
    }
    GameObject* zone;
    Recorder* zoneLog;
    Recorder* shipLog = nullptr;
};

TEST_F(TriggerTest, PassingThroughRaisesEnterAndExitOnceEach) {
    GameObject* ship = Ship({0, 0, -5}, {0, 0, 10});
    Steps(60);
    for (Recorder* r : {zoneLog, shipLog}) {
        EXPECT_EQ(r->Count("TriggerEnter"), 1);
        EXPECT_EQ(r->Count("TriggerExit"), 1);
        EXPECT_GT(r->Count("TriggerStay"), 5);
        EXPECT_EQ(r->Count("CollisionEnter"), 0);
    }
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other, "ship");
    EXPECT_EQ(shipLog->First("TriggerEnter")->other, "zone");
    // Triggers do not push.
    EXPECT_EQ(ship->GetComponent<Rigidbody>()->velocity(), (Vector3{0, 0, 10}));
    EXPECT_GT(ship->transform()->position().z, 5);
}

TEST_F(TriggerTest, DeactivatingAnObjectInsideRaisesExit) {
    GameObject* ship = Ship({0, 0, 0}, {});
    Steps(2);
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
    ship->SetActive(false);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);  // at once, not at the next step
    EXPECT_EQ(shipLog->Count("TriggerExit"), 0);  // it is no longer active to hear it
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);

    ship->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
    // Disabling only the collider ends the overlap too; both sides are still there to hear it.
    ship->GetComponent<Collider>()->set_enabled(false);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 2);
    EXPECT_EQ(shipLog->Count("TriggerExit"), 1);
}

TEST_F(TriggerTest, DestroyingAnObjectInsideRaisesExitOnce) {
    GameObject* ship = Ship({0, 0, 0}, {});
    Steps(2);
    Destroy(ship);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

TEST_F(TriggerTest, AnExitHandlerThatDestroysTheOtherSideIsSafe) {
    // The zone's exit handler destroys the ship it is told about, while the ship is leaving.
    struct Eater : public Behaviour {
        void OnTriggerExit(Collider& other) override { DestroyImmediate(other.gameObject()); }
    };
    zone->AddComponent<Eater>();
    GameObject* ship = Ship({0, 0, 0}, {});
    Ref<GameObject> alive(ship);
    Steps(2);
    ship->GetComponent<Collider>()->set_enabled(false);
    EXPECT_FALSE(alive);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
}

TEST_F(TriggerTest, TriggersNeedABodyOnOneSide) {
    // A static collider in a static trigger: neither hears anything.
    GameObject* rock = Make("rock", {0, 0, 0}, "Player");
    Sphere(rock, 0.5f);
    auto* rockLog = rock->AddComponent<Recorder>();
    Steps(3);
    EXPECT_TRUE(rockLog->log.empty());
    EXPECT_TRUE(zoneLog->log.empty());
    // A kinematic body counts.
    Body(rock, {}, true);
    Steps(2);
    EXPECT_EQ(rockLog->Count("TriggerEnter"), 1);
}

TEST_F(TriggerTest, LayersOutsideTheTriggersListAreIgnored) {
    GameObject* ship = Ship({0, 0, 0}, {});
    ship->set_layer(LayerMask::NameToLayer("PlayerProjectiles"));
    Steps(3);
    EXPECT_TRUE(zoneLog->log.empty());
}

}  // namespace
