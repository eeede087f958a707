// Pickups in a match: only the master decides, every peer heals and loses the pickup.
#include <gtest/gtest.h>

#include "CombatPeers.h"
#include "flight/pickups/HealthPickup.h"
#include "core/MultiplayerCalls.h"
#include "platform/physics/SphereCollider.h"

using namespace plat;

namespace {

// Peer 0 is the master and peer 1 the other player. Contacts are reported by calling the trigger
// handler on one chosen peer, so a contact can be seen by one side alone.
class PickupNetTest : public test::CombatPeers {
protected:
    // A health pickup made by the master for the room, and its view id.
    int SpawnPickup() {
        // A failed instantiation gives 0, which the tests take as no pickup. The pump afterwards
        // gives peer 1 time to make its copy.
        int id = On(0, [] {
            GameObject* go = NetClient::InstantiateRoomObject("HealthPickup", {0, 0, 50}, Quaternion::identity());
            return go ? go->GetComponent<NetView>()->viewId : 0;
        });
        Pump(0.1);
        return id;
    }
    void Touch(int peer, int pickup, int ship) {
        On(peer, [&] {
            auto* p = NetClient::FindView(pickup)->GetComponent<HealthPickup>();
            p->OnTriggerEnter(*NetClient::FindView(ship)->GetComponent<Collider>());
        });
    }
    // Inside this class the method hides the component of the same name, hence the leading :: in
    // the lookups.
    int Health(int peer, int ship) {
        return Find<::Health>(peer, ship)->health;
    }
    // Written straight into both copies without a message, so the peers start out equal.
    void Wound(int ship, int to) {
        for (int p = 0; p < 2; ++p) Find<::Health>(p, ship)->health = to;
    }
};

TEST_F(PickupNetTest, TheMastersContactHealsOnEveryPeerAndRemovesThePickup) {
    const int ship = Spawn(1, "Gunship");  // peer 1's own ship
    const int pickup = SpawnPickup();
    ASSERT_NE(pickup, 0);
    ASSERT_NE(Find<HealthPickup>(1, pickup), nullptr);
    Wound(ship, 30);
    Touch(1, pickup, ship);  // not the master's to decide
    Pump(0.1);
    EXPECT_EQ(Health(1, ship), 30);
    EXPECT_TRUE(log.Contains("as I'm not master"));
    Touch(0, pickup, ship);
    Pump(0.1);
    // 30 + 50 = 80 on both peers; a heal applied twice would have reached 100.
    EXPECT_EQ(Health(0, ship), 80);
    EXPECT_EQ(Health(1, ship), 80);
    EXPECT_EQ(Find<HealthPickup>(0, pickup), nullptr);
    EXPECT_EQ(Find<HealthPickup>(1, pickup), nullptr);
}

TEST_F(PickupNetTest, AHealSentByAnotherPeerIsIgnored) {
    const int ship = Spawn(1, "Gunship");
    Wound(ship, 30);
    // Peer 1 owns this ship, and still its message heals neither copy, not even its own.
    On(1, [&] { MultiplayerCalls::Send(NetClient::FindView(ship), "RemoteOnHealthPickedUp", {}); });
    Pump(0.1);
    EXPECT_EQ(Health(0, ship), 30);
    EXPECT_EQ(Health(1, ship), 30);
    EXPECT_TRUE(log.Contains("\"RemoteOnHealthPickedUp\" from actor"));
}

}  // namespace
