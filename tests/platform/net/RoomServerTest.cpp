/*
 * Drives a RoomServer over an in-memory network with hand-written peers, which can send messages a
 * well-behaved client would not. A message goes from a peer through the network to the server,
 * which refuses it or passes it on, and the peers record what comes back. None of this happens
 * until Pump moves the shared simulated clock, so the tests send, pump, and only then look at the
 * peers, the server's refusal counters or the captured log. Sends whose order matters between two
 * peers need a Pump between them.
 */
#include <gtest/gtest.h>

#include "RawPeer.h"
#include "platform/net/RoomServer.h"
#include "support/TestWorld.h"

using namespace plat;
using test::RawPeer;

namespace {

// Member order matters here. The server holds on to *serverEnd, which comes from net, so they are
// declared net, serverEnd, server: built in that order and destroyed in reverse. The log comes
// first, so it captures from before the server exists until after it is gone.
class RoomServerTest : public ::testing::Test {
protected:
    RoomServerTest() : serverEnd(net.Listen()), server(*serverEnd) {}

    // Each round moves the clock, then lets the server work, then polls the peers, so a reply can
    // be picked up in the round that produced it. The default 0.1 s gives about ten rounds, enough
    // for an exchange of several messages.
    void Pump(double seconds = 0.1) {
        for (double t = 0; t < seconds; t += 0.01) {
            net.Advance(0.01);
            server.Update(net.now());
            for (auto* p : peers) p->Poll();
        }
    }
    // Only queues the Hello; the server sees it at the next Pump. The reference stays valid as
    // more peers are added, because the vector moves the unique_ptrs and not the peers they own.
    RawPeer& Peer(const char* nick) {
        owned.push_back(std::make_unique<RawPeer>(net));
        RawPeer& p = *owned.back();
        peers.push_back(&p);
        p.Send(NetOp::Hello, HelloMsg{"6", "eu", nick});
        return p;
    }

    test::LogCapture log;
    MemoryNetwork net;
    std::unique_ptr<NetTransport> serverEnd;
    RoomServer server;
    std::vector<std::unique_ptr<RawPeer>> owned;
    std::vector<RawPeer*> peers;
};

}  // namespace

// Peer a creates the room and so is actor 1 and master; b joins as actor 2 and sends all the
// refused messages.
TEST_F(RoomServerTest, RefusesWhatASenderMayNotDoAndStampsTheRealSender) {
    RawPeer& a = Peer("A");
    RawPeer& b = Peer("B");
    a.Send(NetOp::CreateRoom, CreateRoomMsg{"r", {}});
    Pump();
    b.Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
    Pump();
    JoinedRoomMsg joined;
    ASSERT_TRUE(b.Last(NetOp::JoinedRoom, joined));
    EXPECT_EQ(joined.actor, 2);
    EXPECT_EQ(joined.master, 1);

    InstantiateMsg ship;
    // An id from actor 1's own range, so the server accepts it from a.
    ship.viewId = RoomServer::kViewsPerActor + 1;
    ship.templateName = "PlayerShip4";
    a.Send(NetOp::Instantiate, ship);
    Pump();
    ASSERT_EQ(b.Count(NetOp::Instantiate), 1);

    StreamMsg forged;
    forged.sender = 1;
    forged.viewId = ship.viewId;
    SetPropertiesMsg theirs;
    theirs.targetActor = 1;
    theirs.properties = {{"team", 2}};
    SetPropertiesMsg roomProps;
    roomProps.properties = {{"map", std::string("Nebula")}};
    InstantiateMsg stolen = ship;
    // Still in actor 1's range but not in use, so a clash with the existing ship cannot be the
    // reason for the refusal.
    stolen.viewId = ship.viewId + 1;
    InstantiateMsg roomObject = ship;
    roomObject.roomObject = true;
    // A proper room object id, which leaves the sender not being master as the reason to refuse.
    roomObject.viewId = RoomServer::kRoomObjectMin;
    std::vector<uint8_t> huge;
    NetFrame::Build(huge, NetOp::Rpc,
                    [](WireWriter& w) { w.Raw(std::vector<uint8_t>(40000).data(), 40000); });

    struct Case {
        const char* what;
        std::function<void()> send;
        NetRefusal expected;
    };
    SetPropertiesMsg flood;
    // Aimed at b's own actor, so ownership is in order and only the 300 distinct keys are at
    // fault.
    flood.targetActor = 2;
    for (int i = 0; i < 300; ++i) flood.properties["k" + std::to_string(i)] = i;
    const Case cases[] = {
        {"more properties than a table holds", [&] { b.Send(NetOp::SetProperties, flood); },
         NetRefusal::Limit},
        {"a forged stream", [&] { b.Send(NetOp::Stream, forged, NetChannel::Unreliable); },
         NetRefusal::NotOwner},
        {"destroying another's ship",
         [&] {
             b.Send(NetOp::Destroy, DestroyMsg{1, ship.viewId});
         },
         NetRefusal::NotOwner},
        {"another member's properties", [&] { b.Send(NetOp::SetProperties, theirs); },
         NetRefusal::ForeignProperties},
        {"room properties from a non-master", [&] { b.Send(NetOp::SetProperties, roomProps); },
         NetRefusal::NotMaster},
        {"a scene load from a non-master",
         [&] {
             b.Send(NetOp::LoadLevel, LoadLevelMsg{1, "Arena"});
         },
         NetRefusal::NotMaster},
        {"clearing the room as a non-master", [&] { b.Send(NetOp::DestroyAll, EmptyMsg{}); },
         NetRefusal::NotMaster},
        {"a room object from a non-master", [&] { b.Send(NetOp::Instantiate, roomObject); },
         NetRefusal::NotMaster},
        {"a view id in another's range", [&] { b.Send(NetOp::Instantiate, stolen); }, NetRefusal::BadView},
        {"an oversized message", [&] { b.SendBytes(huge); }, NetRefusal::Oversized},
        {"garbage",
         [&] {
             b.SendBytes({1, 2, 3});
         },
         NetRefusal::Malformed},
        {"a call to a member who is not there",
         [&] {
             RpcMsg m;
             m.target = RpcTarget::Player;
             // The room holds only actors 1 and 2.
             m.targetActor = 9;
             m.method = "X";
             b.Send(NetOp::Rpc, m);
         },
         NetRefusal::BadTarget},
    };
    for (const auto& c : cases) {
        // The counters run on from case to case, so each case compares with its own starting
        // values. Checking the total as well shows that a message is refused once, and under no
        // second reason. The log is cleared so that an earlier line cannot satisfy this case.
        int before = server.refusals(c.expected);
        int total = server.totalRefusals();
        log.Clear();
        c.send();
        Pump();
        EXPECT_EQ(server.refusals(c.expected), before + 1) << c.what;
        EXPECT_EQ(server.totalRefusals(), total + 1) << c.what;
        EXPECT_TRUE(log.Contains("refused")) << c.what;
        EXPECT_TRUE(log.Contains("actor 2")) << c.what << ": the log names the sender";
    }
    // Nothing refused reached the owner.
    EXPECT_EQ(a.Count(NetOp::Stream), 0);
    EXPECT_EQ(a.Count(NetOp::Destroy), 0);
    EXPECT_EQ(a.Count(NetOp::LoadLevel), 0);

    // The sender is still connected, and what it may do goes through under its own number.
    EXPECT_TRUE(b.connected);
    RpcMsg call;
    call.sender = 1;  // forged
    call.method = "AddKill";
    call.target = RpcTarget::MasterClient;
    call.args = {NetValue(1), NetValue(2)};
    b.Send(NetOp::Rpc, call);
    Pump();
    RpcMsg got;
    // The call went to the master, which is a. It arrives with sender 2, although b wrote 1 into
    // it.
    ASSERT_TRUE(a.Last(NetOp::Rpc, got));
    EXPECT_EQ(got.sender, 2);
    EXPECT_EQ(got.method, "AddKill");
    EXPECT_GT(got.serverTime, 0);
}

// Fifteen bad messages are tolerated and the sixteenth ends the connection. Moving the server's
// limit either way breaks one of the two connected checks.
TEST_F(RoomServerTest, APeerThatKeepsSendingGarbageIsDisconnected) {
    RawPeer& a = Peer("A");
    Pump();
    for (int i = 0; i < 15; ++i) a.SendBytes({1, 2, 3});
    Pump();
    EXPECT_TRUE(a.connected);
    a.SendBytes({9});
    Pump();
    EXPECT_FALSE(a.connected);
    EXPECT_TRUE(log.Contains("too many bad messages"));
    EXPECT_EQ(server.peerCount(), 0);
}

TEST_F(RoomServerTest, VersionsAndRegionsNeverMeet) {
    RawPeer& a = Peer("A");
    a.Send(NetOp::CreateRoom, CreateRoomMsg{"r", {}});
    // Built by hand because Peer() fixes the version at "6" and the region at "eu". Each of these
    // two differs from a in just one of them.
    RawPeer& old = *owned.emplace_back(std::make_unique<RawPeer>(net));
    peers.push_back(&old);
    old.Send(NetOp::Hello, HelloMsg{"5", "eu", "Old"});
    RawPeer& us = *owned.emplace_back(std::make_unique<RawPeer>(net));
    peers.push_back(&us);
    us.Send(NetOp::Hello, HelloMsg{"6", "us", "Far"});
    // The room must exist before the others ask for it, or an empty list would prove nothing.
    Pump();
    for (RawPeer* p : {&old, &us}) {
        p->Send(NetOp::JoinLobby, EmptyMsg{});
        p->Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
    }
    Pump();
    for (RawPeer* p : {&old, &us}) {
        RoomListMsg list;
        ASSERT_TRUE(p->Last(NetOp::RoomList, list));
        EXPECT_TRUE(list.rooms.empty());
        OpFailedMsg f;
        ASSERT_TRUE(p->Last(NetOp::OpFailed, f));
        // The answer is that the room does not exist, not that it is out of bounds.
        EXPECT_EQ(f.cause, NetFailure::GameDoesNotExist);
    }
    // An unknown region is turned away at the door.
    RawPeer& odd = *owned.emplace_back(std::make_unique<RawPeer>(net));
    peers.push_back(&odd);
    odd.Send(NetOp::Hello, HelloMsg{"6", "mars", "Odd"});
    Pump();
    EXPECT_TRUE(odd.closed);
}
