/*
 * Runs several client peers against one room server over a simulated network and checks what they
 * end up seeing of each other: lobby lists, properties, remote calls, spawned objects and state
 * streams. `On(i, ...)` makes a call as peer i, and `Pump` then lets the messages travel, so
 * effects on another peer are checked after a `Pump`. Peers are counted from 0 but actors from 1
 * in the order they enter the room, so the first to join after the creator is actor 2, whatever
 * its peer index.
 */
#include "NetRoomFixture.h"
#include "platform/engine/scene/AsyncOperation.h"

using namespace plat;
using test::NetRoomTest;
using test::Probe;

// Peer 0 creates the room and is its master, peer 1 stays in the lobby and keeps the lists it
// gets, and peer 2 enters by random matching, which makes it actor 2.
TEST_F(NetRoomTest, RoomPropertiesTheLobbyListAndJoinRandomWithAFilter) {
    ConnectAll();
    std::vector<std::vector<RoomInfo>> lists;
    On(1, [&] {
        NetClient::callbacks().roomListUpdate.AddPermanent(
            [&](const std::vector<RoomInfo>& l) { lists.push_back(l); });
        return NetClient::JoinLobby();
    });
    On(0, [&] { return NetClient::CreateRoom("", Options()); });
    Pump();
    ASSERT_TRUE(On(1, [] { return NetClient::inLobby(); }));
    ASSERT_FALSE(lists.empty());
    ASSERT_EQ(lists.back().size(), 1u);
    const RoomInfo& info = lists.back()[0];
    std::string name = On(0, [] { return NetClient::roomName(); });
    EXPECT_FALSE(name.empty()) << "the server names a room created without a name";
    EXPECT_EQ(info.name, name);
    EXPECT_EQ(info.playerCount, 1);
    EXPECT_EQ(info.maxPlayers, 8);
    std::vector<std::string> keys;
    for (auto& [k, v] : info.listed) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"creator", "roomcode", "mode", "map", "ff", "private", "bots"}))
        << "exactly the listed keys, in the creator's order; \"time\" is not listed";
    // Index 2 is "mode" in the order checked above. Its value 1 is why the filter with mode 0
    // below finds nothing and the one with mode 1 does.
    EXPECT_EQ(std::get<int>(info.listed[2].second), 1);

    // Join random: the filter matches listed properties only.
    On(2, [] { return NetClient::JoinRandomRoom({{"mode", 0}}); });
    NetFailure cause = NetFailure::None;
    // The request is already out, but its answer is handled during `Pump`, so a listener added
    // here still hears it.
    On(2, [&] {
        NetClient::callbacks().joinRandomFailed.AddPermanent(
            [&](NetFailure f, const std::string&) { cause = f; });
    });
    Pump();
    EXPECT_EQ(cause, NetFailure::NoMatchFound);
    On(2, [] { return NetClient::JoinRandomRoom({{"time", 10.0f}}); });
    // Without this reset the NoMatchFound left from the first try would satisfy the next check.
    cause = NetFailure::None;
    Pump();
    EXPECT_EQ(cause, NetFailure::NoMatchFound) << "\"time\" is not listed, so it cannot be matched";
    On(2, [] { return NetClient::JoinRandomRoom({{"mode", 1}, {"private", false}}); });
    Pump();
    ASSERT_TRUE(On(2, [] { return NetClient::inRoom(); }));
    EXPECT_EQ(On(2, [] { return NetClient::roomName(); }), name);
    EXPECT_EQ(lists.back()[0].playerCount, 2) << "the lobby sees the new member";

    // Room properties: the master writes a batch, every member (the writer too) sees it.
    std::vector<PropertyTable> seen;
    On(2, [&] {
        NetClient::callbacks().roomPropertiesUpdate.AddPermanent(
            [&](const PropertyTable& t) { seen.push_back(t); });
    });
    On(0, [] {
        // 1 << 33 does not fit in 32 bits, so the value comes back whole only if it travels as a
        // 64-bit integer.
        return NetClient::SetRoomProperties({{"map", std::string("Ice")}, {"starttime", int64_t(1) << 33}});
    });
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), 2u);
    for (int i : {0, 2}) {
        const PropertyTable& p = On(i, [] { return NetClient::roomProperties(); });
        EXPECT_EQ(std::get<std::string>(p.at("map")), "Ice");
        EXPECT_EQ(std::get<int64_t>(p.at("starttime")), int64_t(1) << 33);
        // "time" was not in the batch and keeps its 10: a write merges into the table rather than
        // replacing it.
        EXPECT_EQ(std::get<float>(p.at("time")), 10.0f);
    }
    EXPECT_EQ(std::get<std::string>(lists.back()[0].listed[3].second), "Ice")
        << "the lobby shows listed changes";

    // Player properties: each member writes its own; others see who changed.
    int changedActor = 0;
    On(0, [&] {
        NetClient::callbacks().playerPropertiesUpdate.AddPermanent(
            [&](const NetPlayer& p, const PropertyTable&) { changedActor = p.actorNumber; });
    });
    On(2, [] { return NetClient::SetLocalPlayerProperties({{"team", 2}}); });
    Pump();
    EXPECT_EQ(changedActor, 2);
    const NetPlayer* p2 = On(0, [] { return NetClient::FindPlayer(2); });
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(std::get<int>(p2->customProperties.at("team")), 2);

    // A non-master's room write is refused by the server and changes nothing.
    On(2, [] { return NetClient::SetRoomProperties({{"map", std::string("Forged")}}); });
    Pump();
    EXPECT_EQ(server.refusals(NetRefusal::NotMaster), 1);
    EXPECT_EQ(std::get<std::string>(On(0, [] { return NetClient::roomProperties(); }).at("map")), "Ice");
}

// Peers 0 and 1 meet first and peer 2 joins later. Hit 5 is buffered for everyone, 6 goes to the
// others, and 7 goes from peer 1 to the master, so peer 0 ends with 5 and 7, peer 1 with 5 and 6,
// and peer 2 with 5 alone.
TEST_F(NetRoomTest, BufferedCallsReachALateJoinerUntilCleared) {
    MeetInRoom(10000, 2);
    On(0, [] {
        NetView* v = NetClient::FindView(1);
        v->RPC("Hit", RpcTarget::AllBuffered, {NetValue(5)});
        v->RPC("Hit", RpcTarget::Others, {NetValue(6)});
        v->RPC("Named", RpcTarget::AllViaServer, {NetValue("Wren"), NetValue(Vector3{1, 2, 3})});
    });
    On(1, [] { NetClient::FindView(1)->RPC("Hit", RpcTarget::MasterClient, {NetValue(7)}); });
    Pump();
    // The sender ran All at once and AllViaServer when the server sent it back.
    ASSERT_EQ(scoring[0]->hits.size(), 2u);
    EXPECT_EQ(scoring[0]->hits[0].damage, 5);
    EXPECT_EQ(scoring[0]->hits[1].damage, 7);
    EXPECT_EQ(scoring[0]->hits[1].sender, 2) << "the master sees who sent it";
    ASSERT_EQ(scoring[0]->names.size(), 1u);
    const std::string named = "Wren " + Vector3{1, 2, 3}.ToString();
    EXPECT_EQ(scoring[0]->names[0], named);
    ASSERT_EQ(scoring[1]->hits.size(), 2u);
    EXPECT_EQ(scoring[1]->hits[0].sender, 1);
    EXPECT_EQ(scoring[1]->names.size(), 1u);

    // A late joiner gets the buffered call only.
    On(2, [] { return NetClient::JoinRoom("r"); });
    Pump();
    ASSERT_EQ(scoring[2]->hits.size(), 1u);
    EXPECT_EQ(scoring[2]->hits[0].damage, 5);
    EXPECT_EQ(scoring[2]->hits[0].sender, 1);

    // Cleared: the next joiner gets nothing.
    On(0, [] { return NetClient::RemoveBufferedCalls(NetClient::FindView(1)); });
    On(2, [] { NetClient::LeaveRoom(); });
    Pump();
    // The probe still holds the 5 from the first visit; emptied here, it can show only what the
    // second join brings.
    scoring[2]->hits.clear();
    On(2, [] { return NetClient::JoinRoom("r"); });
    Pump();
    EXPECT_TRUE(scoring[2]->hits.empty());

    // Wrong counts or types, and unknown methods, are logged and dropped.
    log.Clear();
    // Each bad call goes to the two other peers, and both write to the same log, hence the counts
    // of 2.
    On(1, [] {
        NetView* v = NetClient::FindView(1);
        v->RPC("Hit", RpcTarget::Others, {NetValue(1.5f)});
        v->RPC("Hit", RpcTarget::Others, {});
        v->RPC("Teleport", RpcTarget::Others, {});
        v->RPC("Hit", RpcTarget::Others, {NetValue(NetBytes{1})});
    });
    Pump();
    EXPECT_EQ(scoring[0]->hits.size(), 2u);
    EXPECT_EQ(log.Count("from actor 2 dropped: NetProbe.Hit(int) called with (float)"), 2);
    EXPECT_EQ(log.Count("from actor 2 dropped: NetProbe.Hit(int) called with ()"), 2);
    EXPECT_EQ(log.Count("\"Hit\" on view 1 from actor 2 dropped: argument 1 is bytes"), 2);
    EXPECT_EQ(log.Count("\"Teleport\" on view 1 from actor 2 dropped: no such method"), 2);
}

// Peer 1 spawns the object before peer 2 joins, so the loop below covers the owner, a peer that
// was present and one that came later.
TEST_F(NetRoomTest, InstantiationDataOnEveryCopyAndALeaversObjectsCleanedUp) {
    MeetInRoom(0, 2);
    int viewId = On(1, [] {
        GameObject* go = NetClient::Instantiate("Gunship_AI", Vector3{1, 2, 3}, Quaternion::identity(), 0,
                                                {NetValue(4), NetValue(1), NetValue("Viper"), NetValue(-77)});
        return go->GetComponent<NetView>()->viewId;
    });
    // Actor 2 takes view ids from a block of its own starting at 2 * kViewsPerActor, and its first
    // object gets that start plus 1.
    EXPECT_EQ(viewId, 2 * RoomServer::kViewsPerActor + 1);
    Pump();
    On(2, [] { return NetClient::JoinRoom("r"); });
    Pump();
    NetArray want{NetValue(4), NetValue(1), NetValue("Viper"), NetValue(-77)};
    for (int i = 0; i < 3; ++i) {
        On(i, [&] {
            NetView* v = NetClient::FindView(viewId);
            // A failed ASSERT returns from this lambda alone, so the other peers are still
            // checked.
            ASSERT_NE(v, nullptr) << "peer " << i;
            EXPECT_TRUE(NetValue(v->instantiationData()) == NetValue(want)) << "peer " << i;
            EXPECT_EQ(v->ownerActor(), 2);
            EXPECT_EQ(v->isMine(), i == 1);
            EXPECT_EQ(v->gameObject()->name(), "Gunship_AI");
            EXPECT_EQ(v->transform()->position().y, 2.0f);
        });
    }
    // Its owner leaves for good (no time to live): the copies go.
    On(1, [] { NetClient::LeaveRoom(); });
    Pump();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ProbeOf(i, viewId), nullptr) << "peer " << i;

    // The master's room objects; clearing the room removes them and the buffer.
    int roomView = On(0, [] {
        return NetClient::InstantiateRoomObject("Pickup", Vector3{}, Quaternion::identity())
            ->GetComponent<NetView>()
            ->viewId;
    });
    // Puts a call in the buffer, so the zero count at the end shows that calls are cleared along
    // with objects.
    On(0, [] { NetClient::FindView(1)->RPC("Hit", RpcTarget::AllBuffered, {NetValue(9)}); });
    Pump();
    EXPECT_NE(ProbeOf(2, roomView), nullptr);
    EXPECT_FALSE(On(2, [&] { return NetClient::FindView(roomView)->isMine(); }));
    On(0, [] { return NetClient::DestroyAll(); });
    Pump();
    EXPECT_EQ(ProbeOf(0, roomView), nullptr);
    EXPECT_EQ(ProbeOf(2, roomView), nullptr);
    EXPECT_EQ(server.bufferedCount("6", "eu", "r"), 0u);
}

// Peer 0 writes a rising number into its probe, so an update applied out of order would show up as
// a step down in a copy's `received`.
TEST_F(NetRoomTest, StreamsAreNewestWinsUnderReorderingAndForgedOnesAreRefused) {
    MeetInRoom();
    int viewId = On(0, [] {
        return NetClient::Instantiate("PlayerShip4", Vector3{}, Quaternion::identity())
            ->GetComponent<NetView>()
            ->viewId;
    });
    Pump();
    Probe* mine = ProbeOf(0, viewId);
    ASSERT_NE(mine, nullptr);
    // Unreliable traffic arrives late, lost and out of order: jitter of up to 150 ms against an
    // update every 50 ms, and a fifth lost.
    net.SetConditions({0.01, 0.15, 0.2f});
    // 200 steps of 10 ms are 2 s, or about 40 updates at one per 50 ms, so successive updates
    // carry values about 5 apart.
    for (int i = 0; i < 200; ++i) {
        mine->value = i;
        Pump(0.01);
    }
    // Lets delayed updates land and gives about 10 more sends with the value 199, so losing one of
    // them does not hide the final state.
    Pump(0.5);
    for (int i : {1, 2}) {
        Probe* copy = ProbeOf(i, viewId);
        ASSERT_NE(copy, nullptr);
        ASSERT_GT(copy->received.size(), 10u);
        EXPECT_TRUE(std::is_sorted(copy->received.begin(), copy->received.end())) << "peer " << i;
        EXPECT_EQ(copy->received.back(), 199) << "the newest state wins";
        // 40 updates come from the loop and 10 from the wait; one per step would come to about
        // 250.
        EXPECT_LT(copy->received.size(), 40u + 10u) << "updates go at the send rate, not every frame";
        for (int s : copy->senders) EXPECT_EQ(s, 1);
    }
    // A stream for a view another member owns is refused at the server.
    On(1, [&] {
        // Changing the owner here makes this peer send the view's stream, while the server still
        // has actor 1 as the owner. The value -1 does not occur in the loop above, so finding it
        // on peer 2 would mean a forged update got through.
        NetView* v = NetClient::FindView(viewId);
        v->owner_ = 2;  // forged on this peer
        v->GetComponent<Probe>()->value = -1;
    });
    Pump(0.3);
    EXPECT_GT(server.refusals(NetRefusal::NotOwner), 0);
    for (int v : ProbeOf(2, viewId)->received) EXPECT_NE(v, -1);
}
