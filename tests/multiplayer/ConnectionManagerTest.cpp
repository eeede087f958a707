// The connection manager turns the wish to be online into the lobby, and the wish to be offline
// into the offline room that single player runs in; it rejoins a match after a drop while the
// seat is kept, and goes back to the menu once when the seat is gone.
#include <gtest/gtest.h>

#include "core/UserNotification.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "NetPeerFixture.h"

using plat::NetClient;

namespace {

class ConnectionManagerTest : public test::NetPeerTest {
protected:
    static int Notices(const std::string& text) {
        int n = 0;
        for (const auto& t : *UserNotification::timedNotifications) n += t.text == text ? 1 : 0;
        return n;
    }
    void IntoMatch() {
        manager->GoOnline();
        Pump(0.3);
        ASSERT_TRUE(manager->InLobby());
        ASSERT_TRUE(NetClient::CreateRoom("", NetProtocol::RoomOptions(4, {})));
        Pump(0.2);
        ASSERT_TRUE(NetClient::inRoom());
    }
};

TEST_F(ConnectionManagerTest, OnlineIsTheLobbyOfflineIsTheOfflineRoomAndARegionChangeComesBackOnline) {
    ASSERT_TRUE(NetClient::offlineMode());
    ASSERT_TRUE(NetClient::inRoom());  // single player's room
    int changes = 0;
    auto sub = manager->OnConnectionStateChanged.Add([&] { ++changes; });

    manager->GoOnline();
    Pump(0.3);
    EXPECT_TRUE(manager->online());
    EXPECT_TRUE(ConnectionManager::Online());
    EXPECT_TRUE(manager->InLobby());
    EXPECT_FALSE(NetClient::offlineMode());
    EXPECT_TRUE(log.Contains("ConnectionManager wanting to go online (connecting False disconnecting False)"));
    EXPECT_TRUE(log.Contains("Joining Lobby"));
    EXPECT_GT(changes, 2);

    // A region change: offline room at once, the new region a second later.
    Config::SetRegion("Japan");
    manager->Reconnect();
    Pump(0.5);
    EXPECT_TRUE(NetClient::offlineMode());
    EXPECT_TRUE(NetClient::inRoom());
    EXPECT_FALSE(manager->InLobby());
    Pump(1.0);
    EXPECT_TRUE(manager->InLobby());
    EXPECT_TRUE(log.Contains("ConnectionManager connecting to region Japan"));

    MultiplayerSceneManager::inMultiplayer = true;
    manager->GoOffline();
    Pump(0.3);
    EXPECT_FALSE(*MultiplayerSceneManager::inMultiplayer);
    EXPECT_FALSE(manager->online());
    EXPECT_TRUE(NetClient::offlineMode());
    EXPECT_TRUE(NetClient::inRoom());
    EXPECT_FALSE(manager->busy());
}

TEST_F(ConnectionManagerTest, WithoutAServiceTheWishToBeOnlineIsDroppedAndSinglePlayerKeepsItsRoom) {
    manager->serverAddress.clear();  // no KORVANE_SERVER
    manager->GoOnline();
    Pump(0.2);
    EXPECT_FALSE(manager->wantOnline);
    EXPECT_EQ(log.Count("Failed to initialise connection to US, going offline"), 1);
    EXPECT_TRUE(NetClient::offlineMode());
    EXPECT_TRUE(NetClient::inRoom());
}

TEST_F(ConnectionManagerTest, ADroppedLinkRejoinsTheMatchWhileTheSeatIsKept) {
    IntoMatch();
    EXPECT_TRUE(*MultiplayerSceneManager::inMultiplayer);
    EXPECT_TRUE(manager->rejoinIfLeavingRoom);
    const std::string room = NetClient::roomName();
    const int actor = NetClient::localActorNumber();

    net.Sever(links[0], 0.1, 0.5);
    Pump(1.5);
    EXPECT_EQ(Notices("Disconnected - trying to reconnect"), 1);
    EXPECT_EQ(Notices("Rejoined match"), 1);
    EXPECT_TRUE(NetClient::inRoom());
    EXPECT_EQ(NetClient::roomName(), room);
    EXPECT_EQ(NetClient::localActorNumber(), actor);
    EXPECT_FALSE(manager->reconnecting);
    EXPECT_FALSE(NetClient::offlineMode());
}

TEST_F(ConnectionManagerTest, ARejoinAfterTheSeatsTimeToLiveIsRefusedAndGoesBackToTheMenuOnce) {
    IntoMatch();
    // The server gives the seat up at once; this client hears of the drop after 11 s, past the
    // player time to live of 10 s.
    net.Sever(links[0], 0, 11);
    Pump(13);
    EXPECT_EQ(Notices("Disconnected - trying to reconnect"), 1);
    EXPECT_EQ(Notices("Disconnected from multiplayer network and could not reconnect. Returning to menu."), 1);
    Pump(5);
    EXPECT_EQ(log.Count("GameFlow.ReturnToMenu"), 1);
    EXPECT_FALSE(NetClient::inRoom());
    EXPECT_FALSE(manager->rejoinIfLeavingRoom);
    EXPECT_FALSE(*MultiplayerSceneManager::inMultiplayer);
}

TEST(ConnectionManagerRegions, EveryRegionOfTheListMapsToItsCodeAndBack) {
    struct Row {
        const char* name;
        ConnectionManager::RegionCode code;
    };
    const Row rows[] = {{"US", ConnectionManager::US},        {"Europe", ConnectionManager::EU},
                        {"Asia", ConnectionManager::Asia},    {"Australia", ConnectionManager::Australia},
                        {"Japan", ConnectionManager::Japan}};
    for (const Row& r : rows) {
        EXPECT_EQ(ConnectionManager::StringToRegionCode(r.name), r.code) << r.name;
        EXPECT_EQ(ConnectionManager::RegionCodeToString(r.code), r.name);
    }
    for (const char* other : {"EU", "", "Mars"}) EXPECT_EQ(ConnectionManager::StringToRegionCode(other), ConnectionManager::None);
    EXPECT_EQ(ConnectionManager::RegionCodeToString(ConnectionManager::None), "");
    EXPECT_EQ(ConnectionManager::RegionCodeToString(17), "");
}

}  // namespace
