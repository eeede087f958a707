/*
 * Exercises the client in offline mode, where a room is made locally and the one member is its
 * master. The first tests walk through entering and leaving that mode; the last creates an object
 * through the factory, sends it remote calls and destroys it. Offline mode has to be on before
 * CreateRoom, which is refused otherwise, as there is no connection.
 */
#include <gtest/gtest.h>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/net/RoomServer.h"
#include "support/TestWorld.h"

namespace {

using plat::NetClient;

class NetClientTest : public test::WorldTest {
protected:
    // NetClient is reached through static calls, so state is reset on both sides of a test. The
    // base class is built first and torn down last, so both resets run while it is intact.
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

    // Creating again without leaving first is allowed offline; the new room takes the old one's
    // place.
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

namespace {

class Counter : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Counter)
    void Add(int n) {
        total += n;
        // The sender is read while the call is being handled. lastSender starts at -1, so a 1 can
        // come only from a call that ran.
        lastSender = GetComponent<plat::NetView>()->messageInfo().sender;
    }
    int total = 0;
    int lastSender = -1;
};
// Binding the method under "Add" is what lets RPC find it by name. The registration runs during
// static initialization, before any test.
plat::RegisterType<Counter> reg("NetTestCounter",
                                [](plat::TypeBuilder<Counter>& t) { t.Bind("Add", &Counter::Add); });

}  // namespace

TEST_F(NetClientTest, OfflineCallsAndObjectsBehaveAsInAOneMemberRoom) {
    NetClient::SetOfflineMode(true);
    NetClient::CreateRoom("");
    NetClient::SetObjectFactory([](const std::string& name, const plat::Vector3&, const plat::Quaternion&) {
        auto* go = plat::GameObject::Create(name);
        go->AddComponent<plat::NetView>();
        go->AddComponent<Counter>();
        return go;
    });
    plat::GameObject* go =
        NetClient::Instantiate("PlayerShip4", {}, plat::Quaternion::identity(), 0, {plat::NetValue(2)});
    ASSERT_NE(go, nullptr);
    auto* view = go->GetComponent<plat::NetView>();
    EXPECT_TRUE(view->isMine());
    EXPECT_FALSE(view->isSceneView());
    // The first object made by actor 1 gets this id, which the lookup after Destroy uses again.
    EXPECT_EQ(view->viewId, plat::RoomServer::kViewsPerActor + 1);
    EXPECT_EQ(view->instantiationData().size(), 1u);

    auto* counter = go->GetComponent<Counter>();
    using plat::RpcTarget;
    // These four targets add 1 each and the call addressed to actor 1 adds 10, giving 14. Had
    // Others reached the sender, its 100 would stand out in the total.
    for (RpcTarget t :
         {RpcTarget::All, RpcTarget::AllBuffered, RpcTarget::AllViaServer, RpcTarget::MasterClient})
        view->RPC("Add", t, {plat::NetValue(1)});
    view->RPC("Add", RpcTarget::Others, {plat::NetValue(100)});
    view->RPC("Add", 1, {plat::NetValue(10)});
    EXPECT_EQ(counter->total, 14) << "everything but Others reaches the only member";
    EXPECT_EQ(counter->lastSender, 1);

    EXPECT_TRUE(NetClient::Destroy(view));
    // The lookup waits a frame, so the view need not vanish within the Destroy call itself.
    Frames(1);
    EXPECT_EQ(NetClient::FindView(plat::RoomServer::kViewsPerActor + 1), nullptr);
}
