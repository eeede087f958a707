// What may be larger than one message reaches the client whole: the lobby's room list at the
// server's room limit, and a join into a room whose properties fill more than a message.
#include "NetRoomFixture.h"
#include "RawPeer.h"

using namespace plat;
using test::NetRoomTest;
using test::RawPeer;

TEST_F(NetRoomTest, TheLobbyListsAsManyRoomsAsTheServerAllowsWithAllListedProperties) {
    // The limit is read from the server, so the test still fills it if the limit changes.
    const int rooms = server.limits().maxRooms;
    std::vector<std::unique_ptr<RawPeer>> creators;
    auto padded = [](std::string s) {
        // Pads to the longest name allowed to make the list as large as it can be. The index stays
        // in front of the padding, so the names remain distinct.
        s.resize(kMaxNameBytes, '#');
        return s;
    };
    for (int i = 0; i < rooms; ++i) {
        creators.push_back(std::make_unique<RawPeer>(net));
        std::string creator = padded("Pilot" + std::to_string(i));
        // Hello goes ahead of CreateRoom without waiting for an answer; the one Pump after the
        // loop carries the requests of all the creators.
        creators.back()->Send(NetOp::Hello, HelloMsg{"6", "eu", creator});
        RoomOptions o = Options();
        o.customProperties["creator"] = creator;
        // The code doubles as the room's index: 100007 is room 7, which the check below turns back
        // into a slot in seen.
        o.customProperties["roomcode"] = 100000 + i;
        o.customProperties["map"] = padded("Nebula of the long name");
        creators.back()->Send(NetOp::CreateRoom, CreateRoomMsg{padded("room " + std::to_string(i)), o});
    }
    Pump();
    ASSERT_EQ(server.roomCount(), rooms);

    Connect(1);
    On(1, [] { return NetClient::JoinLobby(); });
    Pump();
    ASSERT_TRUE(On(1, [] { return NetClient::inLobby(); }));
    auto list = On(1, [] { return NetClient::roomList(); });
    ASSERT_EQ(int(list.size()), rooms);
    std::vector<bool> seen(size_t(rooms), false);
    for (const auto& info : list) {
        ASSERT_EQ(info.listed.size(), 7u) << info.name;
        int code = std::get<int>(info.listed[1].second) - 100000;
        ASSERT_TRUE(code >= 0 && code < rooms);
        seen[size_t(code)] = true;
        EXPECT_EQ(std::get<std::string>(info.listed[0].second).substr(0, 5), "Pilot");
    }
    // With the list size equal to rooms and every slot marked, no room can be missing or listed
    // twice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), rooms);
    EXPECT_FALSE(log.Contains("dropped a malformed"));

    // A change is listed again, in parts as well.
    creators[0]->Send(NetOp::LeaveRoom, EmptyMsg{});
    Pump(0.5);
    list = On(1, [] { return NetClient::roomList(); });
    // The room left empty is still listed, because its empty time to live is 20 s and only half a
    // second has passed.
    ASSERT_EQ(int(list.size()), rooms);
    int empty = 0;
    for (const auto& info : list) empty += info.playerCount == 0;
    EXPECT_EQ(empty, 1);
}

TEST_F(NetRoomTest, AJoinIntoARoomWhosePropertiesFillMoreThanAMessageSeesThemAll) {
    ConnectAll();
    // Each table within its bounds, together past one message.
    auto table = [](const std::string& prefix) {
        PropertyTable t;
        // Three values of 3900 characters make 11,700 a table. The joiner needs three such tables,
        // the room's and two players', so about 35,000 characters.
        for (int i = 0; i < 3; ++i) t[prefix + std::to_string(i)] = std::string(3900, char('a' + i));
        return t;
    };
    RoomOptions o = Options();
    for (auto& [k, v] : table("room ")) o.customProperties[k] = v;
    On(0, [&] { return NetClient::CreateRoom("r", o); });
    Pump();
    On(0, [&] { return NetClient::SetLocalPlayerProperties(table("p0 ")); });
    On(1, [] { return NetClient::JoinRoom("r"); });
    Pump();
    On(1, [&] { return NetClient::SetLocalPlayerProperties(table("p1 ")); });
    Pump();

    // Counted inside the callback, because a check after Pump would also pass if the properties
    // trickled in after the join was announced.
    size_t roomKeys = 0, p0Keys = 0, p1Keys = 0;
    On(2, [&] {
        NetClient::callbacks().joinedRoom.AddPermanent([&] {
            // Everything is there when the game hears of the join.
            roomKeys = NetClient::roomProperties().size();
            // Actors 1 and 2 are peers 0 and 1, in the order they entered.
            p0Keys = NetClient::FindPlayer(1)->customProperties.size();
            p1Keys = NetClient::FindPlayer(2)->customProperties.size();
        });
        return NetClient::JoinRoom("r");
    });
    Pump();
    ASSERT_TRUE(On(2, [] { return NetClient::inRoom(); })) << "the join completes";
    EXPECT_EQ(roomKeys, o.customProperties.size());
    EXPECT_EQ(p0Keys, 3u);
    EXPECT_EQ(p1Keys, 3u);
    // Compares a whole value, so a part lost or put in the wrong place would show, not just a
    // missing key.
    EXPECT_EQ(On(2, [] { return std::get<std::string>(NetClient::roomProperties().at("room 2")); }),
              std::string(3900, 'c'));
    EXPECT_EQ(server.memberCount("6", "eu", "r"), 3);
}
