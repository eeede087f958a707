// korvane-server as its own process on a free loopback port, with two clients over UDP.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"
#include "NetPeers.h"
#include "ServerProcess.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Sits beside a NetView on each client's copy of the spawned object. Its `position` is a plain
// field apart from the transform, so a value that turns up in the other world can only have come
// through the stream.
class Beacon : public Behaviour, public NetObservable {
public:
    KORVANE_COMPONENT(Beacon)
    void Awake() override { GetComponent<NetView>()->observed = this; }
    // Both lists grow together, so `senders[k]` is the player who made call `pings[k]`.
    void Ping(int n) {
        pings.push_back(n);
        senders.push_back(GetComponent<NetView>()->messageInfo().sender);
    }
    // One method serves both directions, so reads must keep the order and types of the writes.
    void OnNetSerialize(NetStream& s, const NetMessageInfo&) override {
        if (s.isWriting()) {
            s.SendNext(position);
        } else {
            s.ReceiveNext(position);
        }
    }
    Vector3 position;
    std::vector<int> pings, senders;
};
// RPCs find the method by this string, so it has to match the name passed to `RPC`.
RegisterType<Beacon> reg("E2EBeacon", [](TypeBuilder<Beacon>& t) { t.Bind("Ping", &Beacon::Ping); });

}  // namespace

using test::ServerProcess;

TEST(NetServerE2E, TwoClientsMeetExchangeCallsAndAStreamAndTheServerStopsCleanly) {
    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.log;
    ASSERT_GT(server.port, 0);
    // Declared before `peers` so that it outlives the worlds, whose callbacks write into it by
    // reference.
    std::vector<NetDisconnectCause> causes(2, NetDisconnectCause::None);
    // Runs inside each client's own world, after NetPeers has named it "P0" or "P1", so these
    // names replace those.
    test::NetPeers peers(2, [&causes](int i) {
        NetClient::SetNickName(i == 0 ? "Wren" : "Ash");
        // NetView goes on before Beacon, whose Awake looks it up.
        NetClient::SetObjectFactory([](const std::string& n, const Vector3& p, const Quaternion&) {
            auto* go = GameObject::Create(n);
            go->transform()->set_position(p);
            go->AddComponent<NetView>();
            go->AddComponent<Beacon>();
            return go;
        });
        NetClient::callbacks().disconnected.AddPermanent(
            [&causes, i](NetDisconnectCause c) { causes[size_t(i)] = c; });
    });
    auto on = [&](int i, auto f) { return peers.on(i, f); };
    auto until = [&](auto cond, double seconds = 5) { return peers.until(cond, seconds); };

    ASSERT_TRUE(peers.ConnectAll({server.address()})) << server.log;
    // The room has to exist before client 1 can join it by name, hence the wait between the two
    // calls.
    on(0, [] { return NetClient::CreateRoom("duel", RoomOptions{}); });
    ASSERT_TRUE(until([&] { return on(0, NetClient::inRoom); }));
    on(1, [] { return NetClient::JoinRoom("duel"); });
    ASSERT_TRUE(until([&] { return on(1, NetClient::inRoom) && on(0, NetClient::playerCountInRoom) == 2; }));

    GameObject* ship = on(0, [] {
        return NetClient::Instantiate("PlayerShip4", {0, 0, 5}, Quaternion::identity());
    });
    // The two worlds hold separate objects; the view id is what links client 0's ship to its copy
    // in client 1.
    int viewId = ship->GetComponent<NetView>()->viewId;
    // Null until the copy has been spawned in that world, which makes it usable as a wait
    // condition.
    auto beaconOn = [&](int i) {
        return on(i, [&]() -> Beacon* {
            NetView* v = NetClient::FindView(viewId);
            return v ? v->GetComponent<Beacon>() : nullptr;
        });
    };
    ASSERT_TRUE(until([&] { return beaconOn(1) != nullptr; }));
    // This 5 came with the spawn, through the factory's `set_position`, not through the stream.
    EXPECT_EQ(beaconOn(1)->transform()->position().z, 5.0f);

    // The owner streams; calls go both ways, stamped with their senders.
    ship->GetComponent<Beacon>()->position = {7, 8, 9};
    // `Others` leaves out the caller, so client 0's own list ends up holding just the 2 sent by
    // client 1.
    on(0, [&] { ship->GetComponent<NetView>()->RPC("Ping", RpcTarget::Others, {NetValue(1)}); });
    on(1, [&] { NetClient::FindView(viewId)->RPC("Ping", RpcTarget::MasterClient, {NetValue(2)}); });
    // The stream and the two calls may land in different steps, so all three are awaited before
    // the exact checks.
    ASSERT_TRUE(until([&] {
        return beaconOn(1)->position.y == 8.0f && !beaconOn(1)->pings.empty() && !beaconOn(0)->pings.empty();
    }));
    EXPECT_EQ(beaconOn(1)->pings, std::vector<int>{1});
    EXPECT_EQ(beaconOn(1)->senders, std::vector<int>{1});
    EXPECT_EQ(beaconOn(0)->pings, std::vector<int>{2});
    EXPECT_EQ(beaconOn(0)->senders, std::vector<int>{2});

    EXPECT_EQ(server.Stop(), 0) << server.log;
    EXPECT_NE(server.log.find("joined room \"duel\""), std::string::npos) << server.log;
    EXPECT_NE(server.log.find("korvane-server stopped"), std::string::npos);
    // The clients notice the closed link only while their worlds are stepped, which `until` does.
    EXPECT_TRUE(until(
        [&] { return causes[0] != NetDisconnectCause::None && causes[1] != NetDisconnectCause::None; }));
    EXPECT_EQ(causes[0], NetDisconnectCause::ClosedByPeer);
    EXPECT_EQ(causes[1], NetDisconnectCause::ClosedByPeer);
}
