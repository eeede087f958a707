// Room codes are the server's: it gives each room that asks a code no other room has, keeps
// members from rewriting it, and a hidden room is entered by that code only. Guessing codes is
// cut off after a few wrong ones.
#include "NetRoomFixture.h"

using namespace plat;
using test::NetRoomTest;

TEST_F(NetRoomTest, AHiddenRoomIsListedToNobodyAndEnteredByItsServerGivenCodeOnly) {
    ConnectAll();
    RoomOptions o = Options();
    o.customProperties.erase("roomcode");
    o.codeProperty = "roomcode";
    o.isVisible = false;
    On(0, [&] { return NetClient::CreateRoom("", o); });
    for (int i = 1; i < kPeers; ++i) On(i, [] { return NetClient::JoinLobby(); });
    Pump(0.5);
    const int code = On(0, [] { return std::get<int>(NetClient::roomProperties().at("roomcode")); });
    EXPECT_GE(code, 100000);
    EXPECT_LE(code, 999999);
    const std::string name = On(0, [] { return NetClient::roomName(); });
    EXPECT_TRUE(On(1, [] { return NetClient::inLobby() && NetClient::roomList().empty(); }));

    std::vector<NetFailure> failed;
    On(1, [&] {
        NetClient::callbacks().joinRoomFailed.AddPermanent(
            [&](NetFailure f, const std::string&) { failed.push_back(f); });
    });
    // Not by name, nor at random.
    On(1, [&] { return NetClient::JoinRoom(name); });
    Pump();
    On(1, [&] { return NetClient::JoinRandomRoom(); });
    Pump();
    ASSERT_EQ(failed, std::vector<NetFailure>{NetFailure::GameDoesNotExist});
    EXPECT_FALSE(On(1, [] { return NetClient::inRoom(); }));

    // Five wrong codes, and then the right one is refused too: guessing stops there.
    const int wrong = code == 100000 ? 100001 : code - 1;
    for (int i = 0; i < 6; ++i) {
        On(1, [&] { return NetClient::JoinRoomByCode(i < 5 ? wrong : code); });
        Pump();
    }
    ASSERT_EQ(failed.size(), 7u);
    EXPECT_EQ(failed.back(), NetFailure::InvalidOperation);
    EXPECT_FALSE(On(1, [] { return NetClient::inRoom(); }));

    // The player who was given the code joins with it.
    On(2, [&] { return NetClient::JoinRoomByCode(code); });
    Pump();
    EXPECT_TRUE(On(2, [] { return NetClient::inRoom(); }));
    EXPECT_EQ(On(2, [] { return NetClient::roomName(); }), name);

    // The code stays the server's, even against the master.
    On(0, [] { return NetClient::SetRoomProperties({{"roomcode", 123456}}); });
    Pump();
    EXPECT_EQ(On(2, [] { return std::get<int>(NetClient::roomProperties().at("roomcode")); }), code);
    EXPECT_EQ(server.refusals(NetRefusal::ForeignProperties), 1);
}

TEST_F(NetRoomTest, AListedRoomShowsItsCodeAndAFullRoomRefusesAJoinByCode) {
    ConnectAll();
    RoomOptions o = Options();
    o.customProperties.erase("roomcode");
    o.codeProperty = "roomcode";
    o.maxPlayers = 2;
    On(0, [&] { return NetClient::CreateRoom("", o); });
    for (int i = 1; i < kPeers; ++i) On(i, [] { return NetClient::JoinLobby(); });
    Pump(0.5);
    const int code = On(0, [] { return std::get<int>(NetClient::roomProperties().at("roomcode")); });
    const auto listed = On(1, [] { return NetClient::roomList(); });
    ASSERT_EQ(listed.size(), 1u);
    auto it = std::find_if(listed[0].listed.begin(), listed[0].listed.end(),
                           [](const auto& kv) { return kv.first == "roomcode"; });
    ASSERT_NE(it, listed[0].listed.end());
    EXPECT_EQ(std::get<int>(it->second), code);

    On(1, [&] { return NetClient::JoinRoomByCode(code); });
    Pump();
    ASSERT_TRUE(On(1, [] { return NetClient::inRoom(); }));
    NetFailure failure = NetFailure::None;
    On(2, [&] {
        NetClient::callbacks().joinRoomFailed.AddPermanent([&](NetFailure f, const std::string&) { failure = f; });
        return NetClient::JoinRoomByCode(code);
    });
    Pump();
    EXPECT_EQ(failure, NetFailure::GameFull);
}
