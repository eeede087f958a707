#include <gtest/gtest.h>

#include "platform/net/NetClient.h"
#include "support/TestWorld.h"

namespace {

using plat::NetClient;

class NetClientTest : public test::WorldTest {
protected:
    NetClientTest() { NetClient::Reset(); }
    ~NetClientTest() override { NetClient::Reset(); }
};

TEST_F(NetClientTest, OfflineRoomIsLocalAndOwnedHere) {
    EXPECT_FALSE(NetClient::offlineMode());
    EXPECT_FALSE(NetClient::inRoom());
    EXPECT_EQ(NetClient::localActorNumber(), 0);

    // Without the room service nothing can be created.
    EXPECT_FALSE(NetClient::CreateRoom("match"));
    EXPECT_TRUE(log.Contains("not connected"));
    EXPECT_FALSE(NetClient::inRoom());

    NetClient::SetOfflineMode(true);
    ASSERT_TRUE(NetClient::CreateRoom(""));
    EXPECT_TRUE(NetClient::inRoom());
    EXPECT_EQ(NetClient::roomName(), "");
    EXPECT_TRUE(NetClient::isMasterClient());
    EXPECT_EQ(NetClient::localActorNumber(), 1);
    EXPECT_EQ(NetClient::playerCountInRoom(), 1);

    ASSERT_TRUE(NetClient::CreateRoom("practice"));
    EXPECT_EQ(NetClient::roomName(), "practice");

    NetClient::SetOfflineMode(false);
    EXPECT_FALSE(NetClient::inRoom()) << "leaving offline mode leaves the local room";
    EXPECT_FALSE(NetClient::isMasterClient());
}

TEST_F(NetClientTest, NickNameIsKeptAcrossModes) {
    NetClient::SetNickName("Wren");
    NetClient::SetOfflineMode(true);
    NetClient::CreateRoom("");
    NetClient::SetOfflineMode(false);
    EXPECT_EQ(NetClient::nickName(), "Wren");
}

}  // namespace
