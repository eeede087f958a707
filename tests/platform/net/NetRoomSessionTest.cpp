/*
 * Follows rooms through drops, rejoins, scene changes, refusals and expiry, as seen by the peers
 * and by the server. Each test brings peers into a room or connects them, hooks callbacks that
 * append to local vectors, then cuts a link or makes a request and pumps. The pumped times are
 * chosen against the time to live in the room's options, so changing either can move a check to
 * the other side of a deadline.
 */
#include "NetRoomFixture.h"
#include "platform/engine/scene/AsyncOperation.h"

using namespace plat;
using test::NetRoomTest;

TEST_F(NetRoomTest, TheMasterSwitchesWhenTheMasterDrops) {
    MeetInRoom();
    int roomView = On(0, [] {
        return NetClient::InstantiateRoomObject("Pickup", Vector3{}, Quaternion::identity())
            ->GetComponent<NetView>()
            ->viewId;
    });
    Pump();
    // Establishes that peer 1 does not own the object yet, so that owning it later proves a
    // handover.
    ASSERT_FALSE(On(1, [&] { return NetClient::FindView(roomView)->isMine(); }));
    std::vector<int> switched;
    std::vector<std::pair<int, bool>> left;
    // Both remaining peers write to the same vectors, so one event seen by each gives two equal
    // entries.
    for (int i : {1, 2}) {
        On(i, [&] {
            NetClient::callbacks().masterClientSwitched.AddPermanent(
                [&](const NetPlayer& p) { switched.push_back(p.actorNumber); });
            NetClient::callbacks().playerLeft.AddPermanent(
                [&](const NetPlayer& p, bool inactive) { left.emplace_back(p.actorNumber, inactive); });
        });
    }
    NetDisconnectCause cause = NetDisconnectCause::None;
    On(0,
       [&] { NetClient::callbacks().disconnected.AddPermanent([&](NetDisconnectCause c) { cause = c; }); });
    // The notice delay of 0.05 s falls well within the 0.2 s pumped next, so both sides have heard
    // of the drop by then.
    net.Sever(links[0], 0.05);
    Pump();
    EXPECT_EQ(cause, NetDisconnectCause::Timeout);
    EXPECT_FALSE(On(0, [] { return NetClient::inRoom(); }));
    EXPECT_EQ(switched, (std::vector<int>{2, 2}));
    EXPECT_EQ(left, (std::vector<std::pair<int, bool>>{{1, true}, {1, true}}))
        << "inactive: it may come back";
    EXPECT_TRUE(On(1, [] { return NetClient::isMasterClient(); }));
    EXPECT_FALSE(On(2, [] { return NetClient::isMasterClient(); }));
    // The inactive member keeps its place but is not counted.
    EXPECT_EQ(On(2, [] { return NetClient::playerCountInRoom(); }), 2);
    EXPECT_TRUE(On(1, [&] { return NetClient::FindView(roomView)->isMine(); }))
        << "room objects follow the master";
    EXPECT_TRUE(log.Contains("actor 2 is now master"));
}

TEST_F(NetRoomTest, ADroppedMemberRejoinsWithinItsTimeToLiveButNotAfter) {
    MeetInRoom(2000);
    int ship = On(1, [] {
        return NetClient::Instantiate("PlayerShip4", Vector3{}, Quaternion::identity())
            ->GetComponent<NetView>()
            ->viewId;
    });
    Pump();
    std::vector<std::pair<int, bool>> left;
    std::vector<int> entered;
    On(0, [&] {
        NetClient::callbacks().playerLeft.AddPermanent(
            [&](const NetPlayer& p, bool inactive) { left.emplace_back(p.actorNumber, inactive); });
        NetClient::callbacks().playerEntered.AddPermanent(
            [&](const NetPlayer& p) { entered.push_back(p.actorNumber); });
    });
    net.Sever(links[1]);
    Pump();
    ASSERT_FALSE(On(1, [] { return NetClient::inRoom(); }));
    EXPECT_NE(ProbeOf(0, ship), nullptr) << "an inactive member's ship waits for it";

    // Within the time to live: back under the same actor number.
    Pump(1.0);
    // About 1.2 s after the drop, inside the 2 s the room allows.
    ASSERT_TRUE(On(1, [] { return NetClient::ReconnectAndRejoin(); }));
    Pump();
    ASSERT_TRUE(On(1, [] { return NetClient::inRoom(); }));
    EXPECT_EQ(On(1, [] { return NetClient::localActorNumber(); }), 2);
    // The others hear of a rejoin as a player entering, under the old actor number.
    EXPECT_EQ(entered, std::vector<int>{2});
    EXPECT_FALSE(On(0, [] { return NetClient::FindPlayer(2)->isInactive; }));

    // Dropped again and too late: the place is gone, and so are its objects.
    net.Sever(links[1]);
    Pump(2.5);
    // One inactive leave for each drop, then a final one with false when the 2 s ran out during
    // the 2.5 s pump.
    EXPECT_EQ(left, (std::vector<std::pair<int, bool>>{{2, true}, {2, true}, {2, false}}));
    EXPECT_EQ(ProbeOf(0, ship), nullptr);
    NetFailure cause = NetFailure::None;
    On(1, [&] {
        NetClient::callbacks().joinRoomFailed.AddPermanent(
            [&](NetFailure f, const std::string&) { cause = f; });
    });
    // True means only that the attempt has begun; the refusal arrives later through
    // joinRoomFailed.
    ASSERT_TRUE(On(1, [] { return NetClient::ReconnectAndRejoin(); }));
    Pump();
    EXPECT_EQ(cause, NetFailure::RejoinRefused);
    EXPECT_FALSE(On(1, [] { return NetClient::inRoom(); }));
    EXPECT_TRUE(On(1, [] { return NetClient::isConnectedAndReady(); }))
        << "still connected, free to join anew";

    // A drop the server has not noticed yet: the rejoin over a new link takes the place over.
    net.Sever(links[2], 30, 0);
    Pump();
    ASSERT_TRUE(On(2, [] { return NetClient::ReconnectAndRejoin(); }));
    Pump();
    EXPECT_TRUE(On(2, [] { return NetClient::inRoom(); }));
    EXPECT_EQ(On(2, [] { return NetClient::localActorNumber(); }), 3);
    // Peers 0 and 2: actor 2 has expired, and the takeover does not count actor 3 twice.
    EXPECT_EQ(On(0, [] { return NetClient::playerCountInRoom(); }), 2);
    EXPECT_TRUE(log.Contains("actor 3 rejoined over a new link"));
}

TEST_F(NetRoomTest, MembersFollowTheMastersSceneAlsoWhenJoiningLater) {
    // Peer 2 is connected but stays outside, to be the late joiner.
    MeetInRoom(10000, 2);
    On(0, [] { return NetClient::LoadLevel("Arena"); });
    Pump();
    EXPECT_EQ(loads[0], std::vector<std::string>{"Arena"});
    EXPECT_EQ(loads[1], std::vector<std::string>{"Arena"});
    // A non-master cannot move the room.
    EXPECT_FALSE(On(1, [] { return NetClient::LoadLevel("Elsewhere"); }));

    int ship = On(0, [] {
        return NetClient::Instantiate("PlayerShip4", Vector3{}, Quaternion::identity())
            ->GetComponent<NetView>()
            ->viewId;
    });
    Pump();
    // The late joiner loads the master's scene first; what the room replays waits for the load.
    pendingLoad[2] = std::make_shared<AsyncOperation>();
    On(2, [] { return NetClient::JoinRoom("r"); });
    Pump();
    EXPECT_EQ(loads[2], std::vector<std::string>{"Arena"});
    EXPECT_EQ(ProbeOf(2, ship), nullptr) << "held while the scene loads";
    // The client holds the same operation, so marking it done here releases the held messages on
    // the next pump.
    pendingLoad[2]->isDone = true;
    Pump();
    EXPECT_NE(ProbeOf(2, ship), nullptr);
}

TEST_F(NetRoomTest, FailuresComeWithTheirCauseAndEmptyRoomsExpire) {
    ConnectAll();
    std::vector<std::pair<std::string, NetFailure>> failures;
    for (int i = 0; i < kPeers; ++i) {
        On(i, [&] {
            auto& cb = NetClient::callbacks();
            cb.createRoomFailed.AddPermanent(
                [&](NetFailure f, const std::string&) { failures.emplace_back("create", f); });
            cb.joinRoomFailed.AddPermanent(
                [&](NetFailure f, const std::string&) { failures.emplace_back("join", f); });
        });
    }
    // Room for peers 0 and 1 only, which makes peer 2's join the one that finds it full.
    RoomOptions two = Options();
    two.maxPlayers = 2;
    two.emptyRoomTtlMs = 1000;
    On(0, [&] { return NetClient::CreateRoom("pair", two); });
    Pump();
    // Every request is pumped before the next, so the failures land in a known order. Peer 1's
    // later join of "pair" succeeds and adds none.
    On(1, [] { return NetClient::CreateRoom("pair"); });
    Pump();
    On(1, [] { return NetClient::JoinRoom("nowhere"); });
    Pump();
    On(1, [] { return NetClient::JoinRoom("pair"); });
    Pump();
    On(2, [] { return NetClient::JoinRoom("pair"); });
    Pump();
    EXPECT_EQ(failures,
              (std::vector<std::pair<std::string, NetFailure>>{{"create", NetFailure::GameIdAlreadyExists},
                                                               {"join", NetFailure::GameDoesNotExist},
                                                               {"join", NetFailure::GameFull}}));
    EXPECT_TRUE(On(2, [] { return NetClient::isConnectedAndReady(); }))
        << "a failure leaves the client free to retry";

    // Everyone leaves: the room lives on for its empty time to live, then it is gone.
    for (int i : {0, 1}) On(i, [] { NetClient::LeaveRoom(); });
    Pump(0.5);
    // 0 means the room exists with nobody in it, -1 that there is no such room. The checks fall at
    // 0.5 s and 1.1 s, either side of its 1 s.
    EXPECT_EQ(server.memberCount("6", "eu", "pair"), 0);
    Pump(0.6);
    EXPECT_EQ(server.memberCount("6", "eu", "pair"), -1);
    EXPECT_TRUE(log.Contains("room \"pair\" closed"));
}

TEST_F(NetRoomTest, GoingOfflineDropsTheLinkAtOnceAndTheLocalRoomStays) {
    MeetInRoom(10000, 2);
    int left = 0;
    On(1, [&] { NetClient::callbacks().playerLeft.AddPermanent([&](const NetPlayer&, bool) { ++left; }); });
    // No pump separates the two calls, so the local room must be available as soon as offline mode
    // is set, without waiting for the server.
    On(0, [] {
        NetClient::SetOfflineMode(true);
        return NetClient::CreateRoom("");
    });
    Pump();
    EXPECT_TRUE(On(0, [] { return NetClient::inRoom() && NetClient::offlineMode(); }));
    EXPECT_EQ(On(0, [] { return NetClient::localActorNumber(); }), 1);
    EXPECT_EQ(On(0, [] { return NetClient::roomName(); }), "");
    EXPECT_EQ(left, 1) << "the others see it go";
    EXPECT_TRUE(On(1, [] { return NetClient::isMasterClient(); }));
}
